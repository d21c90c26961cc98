#pragma once
// The hero's own sounds on its audio source: footsteps while it moves on the ground (quieter
// when sneaking), and a sound when it jumps, lands, rolls or swings a blow. It listens to the
// motor's jump and evade channels and watches the animation's main state and action clip.
#include <memory>
#include <string>

#include "hero/HeroAnim.h"
#include "platform/core/Register.h"

namespace sg {

class AudioClip;
class AudioSource;
class HeroMotor;
class RigidBody;

class HeroSounds : public Behaviour {
 public:
  Ref<AudioSource> source;
  std::shared_ptr<AudioClip> stepLeft, stepRight, jump, land, roll, swing;
  float stepLength = 0.8f;    // metres travelled on the ground between two footsteps
  float sneakVolume = 0.35f;  // of a footstep while sneaking
  float minStepSpeed = 0.5f;  // metres per second below which the feet make no sound

  std::string lastSound;  // the clip last played, for traces

  // When the hero starts: the motor and the animation on the same object exist by then.
  void Start() override;
  // After the animation's handlers have run this frame (it comes earlier on the object).
  void Update() override;

 private:
  void Play(const std::shared_ptr<AudioClip>& clip, float volume = 1);
  bool OnFoot() const;

  HeroMotor* motor = nullptr;
  HeroAnim* anim = nullptr;
  RigidBody* body = nullptr;
  float travelled = 0;
  bool leftFoot = true;
  HeroAnim::MainState lastState = HeroAnim::MainState::Falling;
  std::string lastAction;
};

}  // namespace sg
