#pragma once
// What a player feels of a hit. The one hit flashes white (an enemy's body; the hero's body and
// a red flash over the screen), sparks fly where the blade met an enemy, the camera shakes a
// little when the hero is hurt, and each hit sounds. A blow that downs an enemy flashes longer,
// throws more sparks and sounds heavier, so a kill reads as a kill. It watches life points and
// health, so every source of a hit (a sword, an arrow, a fall of the scene's own making) counts.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

class AIBehaviors;
class AudioClip;
class AudioSource;
class HeroAnim;
class Prefab;
class Renderer;
class SceneObject;
class UIImage;

class HitFeedback : public Behaviour {
 public:
  Ref<HeroAnim> hero;
  Ref<UIImage> hurtFlash;          // over the whole screen, shown while the hero's hit flashes
  Ref<AudioSource> audioSource;    // plays the hit sounds
  std::shared_ptr<Prefab> sparks;  // a burst; its count is set per hit
  std::shared_ptr<AudioClip> hurtSound, hitSound, downSound;
  float flashSeconds = 0.12f;
  float flashGlow = 0.8f;  // how much white a hit body gives off at the flash's start
  float downFlashSeconds = 0.4f;
  float hurtFlashAlpha = 0.35f;
  float shakeSeconds = 0.25f;
  float shakeMetres = 0.08f;
  int32_t sparksOnHit = 14;
  int32_t sparksOnDown = 40;
  float chestHeight = 1.2f;  // metres: where a blade meets an enemy
  float bladeReach = 0.4f;   // metres from the enemy's middle toward the hero

  // After the camera has placed itself this frame (the HUD comes after the hero), so the shake
  // moves the camera of this frame only.
  void LateUpdate() override;

  float ShakeLeft() const { return shakeLeft; }

 private:
  struct Body {
    Ref<SceneObject> object;
    float life = 0;
    struct Look {
      Ref<Renderer> renderer;
      Color color;
      Vector3 emission;
    };
    std::vector<Look> looks;  // as authored
    float flashLeft = 0, flashLength = 0;
  };
  Body& Watch(SceneObject& object, float life);
  void Flash(Body& body, float seconds);
  void Fade(Body& body, float dt);
  void Sparks(const AIBehaviors& enemy, int32_t count);
  void Shake(float dt);

  std::vector<Body> bodies;
  float shakeLeft = 0;
};

}  // namespace sg
