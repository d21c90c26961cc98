#pragma once
// A fading ribbon behind the sword while a sword attack is under way. It samples the blade's base
// (this object) and tip (`endPoint`) after all per-frame work, keeps the samples of the last
// `time` seconds, newest first, and rebuilds a strip mesh from them every frame: older samples
// fade toward `endColor` and their texture coordinate runs from 0 (newest) toward 1.
#include <deque>
#include <string>

#include "platform/core/Register.h"
#include "platform/math/Math.h"

namespace sg {

class HeroAnim;
class MeshFilter;

struct TrailSection {
  Vector3 startP;  // world position of the blade's base
  Vector3 endP;    // of its tip
  float time = 0;  // game time when taken
};

class TrailFX : public Behaviour {
 public:
  Transform* startPoint = nullptr;  // own transform
  Ref<Transform> endPoint;
  float time = 0.4f;
  float minDistance = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  std::string atkState = "None";
  MeshFilter* mf = nullptr;  // on this object
  Ref<HeroAnim> hMotion;     // on the root of the hierarchy
  std::deque<TrailSection> sections;
  bool isClean = false;

  // Melee channel handler: the attack step ("Atk_R1", ...) or "None" when the action ended.
  void DoAtkState(const std::string& s) { atkState = s; }

  // When the hero starts: HeroAnim on the root exists, its melee channel takes our handler.
  void Start() override;
  // After the clips have posed the blade this frame.
  void LateUpdate() override;

 private:
  void Sample(float now);
  void Rebuild(float now);
};

}  // namespace sg
