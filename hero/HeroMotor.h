#pragma once
// Turns input into the hero's motion. Each frame it turns the hero, watches for double taps
// (rolls) and reads the mode keys; each physics step it probes the ground, pushes the rigid
// body along it, jumps, stops the hero dead when input ends and switches beam balancing by the
// layer of the ground below.
#include <cstdint>
#include <limits>
#include <string>

#include "hero/HeroChannels.h"
#include "platform/core/Register.h"
#include "platform/math/Math.h"

namespace sg {

class guiskript;
class HeroAnim;
class HeroClimb;
class HeroPhysic;
class RigidBody;
struct RaycastHit;

class HeroMotor : public Behaviour {
 public:
  enum class MoveState : int32_t {
    Normal = 0,
    Evade = 1,
    Walking = 2,
    Sprinting = 3,
    Sneaking = 4,
    Balancing = 5,
    CombatStance = 6,
  };

  static constexpr float groundedDistance = 0.5f;  // length of the ground ray
  static constexpr float inputThreshold = 0.01f;   // shortest input vector that moves the hero
  static constexpr int beamLayer = 9;

  bool canMove = true;
  bool canStopFast = true;  // releasing W lets the hero slide out for 0.7 s instead of stopping dead
  LayerMask groundLayers;
  float speed = 0.7f;  // force factors: velocity change per physics step, m/s
  float sideSpeed = 0.6f;
  float walkSpeed = 0.31f;
  float sprintSpeed = 1.2f;
  float mouseRotSpeed = 1;  // radians per second at full deflection
  float jumpPower = 1;
  float groundDrag = 6.5f;
  float airDrag = 0;
  float groundedOffsetRay = -0.1f;  // the ray starts this far below the pivot (so above it)
  JumpDelegate doJumpDel;
  BalanceDelegate doBalanceDel;
  CombatDelegate doCombatDel;
  CombatDelegate doSwitchWeapDel;
  EvadeDelegate doEvadeDel;
  SneakDelegate doSneakDel;
  RigidBody* rb = nullptr;
  Transform* hero = nullptr;
  HeroAnim* hAnim = nullptr;
  Ref<HeroClimb> hClimb;
  Ref<HeroPhysic> hPhys;
  MoveState moveState = MoveState::Normal;
  bool grounded = false;
  Vector3 evadeDir{0, 0, 0};
  float tapSpeed = 0.3f;                                        // double-tap window, seconds
  float lastTapTime = -std::numeric_limits<float>::infinity();  // no tap yet: the first is no pair
  bool isDoubleTap = false;                                     // a roll is pushing the hero
  std::string lastKey = " ";
  float curSpeed = 0;
  bool getsSpeed = false;  // the animation side dictates curSpeed
  bool isAfterTap = true;  // false from a double tap until 0.2 s after the roll
  bool isAfterStop = true;
  bool canJump = true;
  Ref<guiskript> guisSkriptt;

  bool Grounded() const { return grounded; }
  // Whether input may move the hero: climbing holds, the ragdoll and the water take it away.
  void AllowMove(bool allowed) { canMove = allowed; }
  // The stance the sword control puts the hero in as it draws or holsters.
  void TakeStance(MoveState stance) { moveState = stance; }

  // Channel handlers.
  void DoSetSpeed(float f);
  void DoSwitch(bool b);
  void DoReset(const std::string& s);

  void utok();  // "attack": the Attack button toggles the combat stance
  // Forward, bent downhill where the ground falls away ahead by more than 22 degrees.
  Vector3 ForwardVec(const RaycastHit& hit) const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void DoubleTap();
  void ModeKeys();
  void Move(const RaycastHit& hit);
  void CheckBeam(const RaycastHit& hit);
  bool InCombat() const;
  float PadAxis(const char* axis) const;
  float TurnAxis() const;

  Routine TapCoolDown(float seconds);
  Routine StopCoolDown(float seconds);
  Routine JumpCoolDown(float seconds);
};

}  // namespace sg
