#pragma once
// Impacts and the ragdoll. Every collision of the hero is graded by its speed: soft ones play
// the landing clip, harder ones the rolling impact, the hardest turn the skeleton's bones into
// free bodies. The hero object follows the ragdoll's root bone; once the body lies still on the
// ground the hero turns along it and stands up, and control returns after the stand-up clip.
//
//   normal --collision >= startRagdollForce, or start--> ragdoll
//   ragdoll --root bone below endRagdollForce and grounded--> standing up --standUpMotionLength--> normal
//   ragdoll --end (water at rest), key E or the HUD's pull button--> normal
#include <string>
#include <vector>

#include "hero/HeroChannels.h"
#include "platform/core/Register.h"
#include "platform/math/Math.h"

namespace sg {

class ClipPlayer;
class guiskript;
class HeroAnim;
class HeroClimb;
class HeroMotor;
class RigidBody;
struct Collision;

class HeroPhysic : public Behaviour {
 public:
  static constexpr float extraFall = 4;       // m/s downward given to the bones as they go free
  static constexpr float backAngle = 100;     // degrees: a chest this close to up lies on its back
  static constexpr float standUpTurn = 2;     // metres along the body to the point the hero turns to face
  static constexpr float recenterRate = 100;  // per second: a full snap at 0.01 s frames and longer

  bool useRagdoll = true;
  float startRagdollForce = 10;  // m/s
  float endRagdollForce = 0.1f;  // m/s of the root bone
  float velocityMultip = 1.2f;
  bool start = false;  // requests, taken the next frame
  bool end = false;
  bool isRagdoll = false;
  float hardSoftLandFactor = 2;  // m/s below startRagdollForce where impacts count as hard
  float standUpMotionLength = 0.7f;
  PhysDelegate doPhysDel;
  RigidBody* rb = nullptr;
  std::vector<Ref<Transform>> bones;
  Transform* hero = nullptr;
  Ref<Transform> rootBone;
  Ref<HeroAnim> hMotion;
  Ref<HeroMotor> hMove;
  Ref<HeroClimb> hClimb;
  Ref<guiskript> guisSkriptt;

  // Starts once the hero's other components exist; the bones are made to follow the clips.
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;

  // The ragdoll ends at the next frame: the water brought the body to rest.
  void RequestEnd() { end = true; }
  void StartRagdoll();
  void EndRagdoll();
  void RecenterHero();
  void MainRotation(float f);
  void SpawnFX(const std::string& nameFX, const Collision& c);
  Routine StandUp(float sec);
  Routine LateFX(std::string nameFX, float time);

 private:
  // The bones that go free: below the hero, with a collider and a rigid body.
  template <class F>
  void ForEachRagdollBone(F&& f);
  void SetBonesFree(bool free, const Vector3& velocity);
  bool Grounded() const;
  bool PullPressed() const;

  ClipPlayer* clips = nullptr;
};

}  // namespace sg
