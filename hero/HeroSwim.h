#pragma once
// The hero in water. Entering a volume named "WaterTrigger" switches gravity and the motor off;
// every physics step buoyancy then holds the hero's pivot at a fixed depth below the surface,
// the player swims along the hero's own axes and dives while the view looks steeply down, and
// after each frame the body pitches into the dive. A ragdoll in water floats and tumbles until
// it comes to rest, which ends it.
#include <vector>

#include "hero/HeroChannels.h"
#include "platform/core/Register.h"
#include "platform/math/Math.h"

namespace sg {

class HeroCamera;
class HeroClimb;
class HeroMotor;
class HeroPhysic;
class RigidBody;

class HeroSwim : public Behaviour {
 public:
  static constexpr float diveAngle = 140;      // view from the hero's up axis beyond which it dives
  static constexpr float fastDiveAngle = 150;  // beyond which it strokes three times as hard
  static constexpr float maxSqrSpeed = 6;      // (m/s)², above which buoyancy eases the speed
  static constexpr float minDivePitch = 5;     // degrees below which the body is not tilted

  bool canSwim = true;
  float swimSpeed = 2.5f;     // stroke acceleration, m/s²
  float rotationSpeed = 1;    // turn rate factor and dive-pitch easing rate
  float waterDrag = 1.4f;     // of the body (and ragdoll bones) in water; also scales the dive push
  float offsetToSurf = 1.6f;  // depth of the pivot below the surface at rest
  bool isSwimming = false;
  Vector3 liftVector{0, 2, 0};  // buoyancy, m/s²
  SwimDelegate doSwimDel;
  Transform* hero = nullptr;
  RigidBody* rb = nullptr;
  Ref<Transform> cam;
  Ref<HeroMotor> hMove;
  Ref<HeroPhysic> hPhys;
  Ref<HeroCamera> hCam;
  Ref<HeroClimb> hClimb;
  float distY = 0;  // world height of the water surface; 0 outside water
  Vector3 diveVec{0, 0, 0};
  float curAngle = 0;  // body dive pitch, degrees
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootB;
  Ref<SceneObject> surfSplash;

  // Starts once the hero's other components exist; they are looked up here.
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void Floating();
  void MoveDive();
  void DiveRotation();
  void WaterRagdoll();
  void FXWaterSurf();
  Routine LateFX(std::string nameFX, float time);

 private:
  bool Climbing() const;
  bool Ragdoll() const;
  bool Grounded() const;
};

}  // namespace sg
