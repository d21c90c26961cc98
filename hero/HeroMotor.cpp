/*
 * Moves the hero by adding velocity to its rigid body, under a moveState that keys, beams, rolls
 * and partner events all write. Update reads taps and mode keys; FixedUpdate probes the ground,
 * then calls Move and CheckBeam, or only pushes the roll while isDoubleTap is set. A roll runs
 * from DoubleTap until HeroAnim's doSwitchDel calls DoSwitch, and TapCoolDown then settles
 * moveState. Start must run first, since it finds the body and the transform and joins the
 * channels.
 */
#include "hero/HeroMotor.h"

#include "game/hud/guiskript.h"
#include "hero/HeroAnim.h"
#include "hero/HeroClimb.h"
#include "hero/HeroPhysic.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sg {
namespace {

constexpr float rollPush = 0.7f;     // velocity change per physics step while rolling
constexpr float steepAngle = 68.0f;  // forward against the ground normal: below this, downhill
constexpr float tapCoolDown = 0.2f;  // after a roll, before climbing and stopping dead again
constexpr float slideWindow = 0.7f;  // after W is released, before the hero is stopped dead
constexpr float jumpWindow = 0.7f;

}  // namespace

void HeroMotor::Start() {
  Log& log = GetWorld().log;
  rb = GetComponent<RigidBody>();
  if (rb)
    rb->SetFreezeRotation(true);
  else
    log.Error("HeroMotor on \"{}\": the object has no RigidBody, so the hero cannot move", Owner().Path());
  hero = &GetTransform();
  hAnim = GetComponent<HeroAnim>();
  if (hAnim) {
    hAnim->doSpeedDel.Listen(this, &HeroMotor::DoSetSpeed);
    // Nothing else in this class clears isDoubleTap, so a roll lasts until this channel is raised
    // with false.
    hAnim->doSwitchDel.Listen(this, &HeroMotor::DoSwitch);
  }
  hClimb = GetComponent<HeroClimb>();
  if (hClimb) hClimb->doClimbDel.Listen(this, &HeroMotor::DoReset);
  hPhys = GetComponent<HeroPhysic>();
  if (hPhys) hPhys->doPhysDel.Listen(this, &HeroMotor::DoReset);
  if (!guisSkriptt)
    log.Error("HeroMotor on \"{}\": guisSkriptt (the HUD) is not set; only keys and sticks move the hero",
              Owner().Path());
}

// --- Every frame ----------------------------------------------------------------------------

void HeroMotor::Update() {
  if (!canMove || isDoubleTap) return;
  const World& world = GetWorld();
  // While left Shift is held the hero neither turns nor starts a roll, but ModeKeys below still
  // sees the press that toggles sprinting.
  if (!world.input.GetKey("LeftShift")) {
    float radians = TurnAxis() * mouseRotSpeed * world.time.DeltaTime();
    hero->RotateAround(hero->Position(), hero->Up(), radians * Rad2Deg);
    DoubleTap();
  }
  // A mode key would overwrite Balancing while the hero still stands on the beam, and CheckBeam
  // would then announce the beam again.
  if (moveState == MoveState::Balancing) return;
  ModeKeys();
}

void HeroMotor::DoubleTap() {
  const World& world = GetWorld();
  const Input& input = world.input;
  if (!(input.GetKeyDown("W") || input.GetKeyDown("S") || input.GetKeyDown("A") || input.GetKeyDown("D"))) return;
  float now = world.time.GameTime();
  // The two taps need not be the same key: A, then W 0.2 s later, is a pair, and the axes at the
  // second tap choose the roll, vertical before horizontal. With both axes at zero the previous
  // key and direction stay.
  if (now - lastTapTime < tapSpeed) {
    float vertical = input.GetAxisRaw("Vertical"), horizontal = input.GetAxisRaw("Horizontal");
    if (vertical < 0) {
      evadeDir = -hero->Forward();
      lastKey = "S";
    } else if (vertical > 0) {
      evadeDir = hero->Forward();
      lastKey = "W";
    } else if (horizontal < 0) {
      evadeDir = -hero->Right();
      lastKey = "A";
    } else if (horizontal > 0) {
      evadeDir = hero->Right();
      lastKey = "D";
    }
    doEvadeDel.Raise(lastKey);
    // Before any roll had a direction there is nothing to roll along, and no roll clip would
    // ever end the roll state: the tap is announced but the motor stays as it is.
    if (lastKey != " ") {
      isDoubleTap = true;
      moveState = MoveState::Evade;
      isAfterTap = false;
    }
  }
  lastTapTime = now;
}

void HeroMotor::ModeKeys() {
  const Input& input = GetWorld().input;
  if (input.GetKeyDown("LeftShift") && moveState != MoveState::Sneaking && grounded) {
    moveState = moveState == MoveState::Sprinting ? MoveState::Normal : MoveState::Sprinting;
  } else if (input.GetKeyDown("X")) {
    moveState = moveState == MoveState::Walking ? MoveState::Normal : MoveState::Walking;
  } else if (input.GetKeyDown("V")) {
    bool sneaking = moveState != MoveState::Sneaking;
    moveState = sneaking ? MoveState::Sneaking : MoveState::Normal;
    doSneakDel.Raise(sneaking);
  } else if (input.GetKeyDown("C")) {
    moveState = InCombat() ? MoveState::Normal : MoveState::CombatStance;  // about to holster, or to draw
    doCombatDel.Raise();
  } else if (input.GetKeyDown("Q")) {
    if (!hAnim || InCombat() || hAnim->isWeaponDraw) return;
    int next = static_cast<int>(hAnim->weaponState) + 1;
    if (next > static_cast<int>(HeroAnim::WeaponState::None)) next = static_cast<int>(HeroAnim::WeaponState::Unarmed);
    hAnim->SelectWeapon(static_cast<HeroAnim::WeaponState>(next));
    doSwitchWeapDel.Raise();
  }
}

// --- Every physics step ---------------------------------------------------------------------

void HeroMotor::FixedUpdate() {
  if (!rb) return;
  World& world = GetWorld();
  RaycastHit hit;
  // With the offset at -0.1 the ray starts 0.1 m above the pivot and, being 0.5 m long, finds
  // ground down to 0.4 m below it.
  Vector3 origin = hero->Position() - hero->Up() * groundedOffsetRay;
  grounded = world.System<PhysicsWorld>().Raycast(origin, -hero->Up(), groundedDistance, groundLayers, &hit);
  if (grounded && canMove) {
    if (isDoubleTap) {
      rb->AddForce(Normalized(evadeDir) * rollPush, ForceMode::VelocityChange);
    } else {
      Move(hit);
      CheckBeam(hit);
    }
    // Each push adds velocity with no cap, so this drag is what limits the running speed. In the
    // air Move is not called, and an airDrag of 0 lets a jump keep its pace.
    rb->SetDrag(groundDrag);
  } else {
    rb->SetDrag(airDrag);
  }
  // A speed set by DoSetSpeed ends at the first step without Fire1; clearing it after Move still
  // lets that step use it.
  if (!world.input.GetButton("Fire1")) getsSpeed = false;
}

void HeroMotor::Move(const RaycastHit& hit) {
  const Input& input = GetWorld().input;
  float vertical = PadAxis("Vertical"), horizontal = PadAxis("Horizontal");
  Vector3 v = vertical * ForwardVec(hit) + horizontal * hero->Right();
  bool jumpHeld = input.GetButton("Jump");

  if (!getsSpeed) {
    if (jumpHeld && canJump) {
      rb->AddForce(jumpPower * hero->Up() + Normalized(rb->Velocity()) / 2.5f, ForceMode::VelocityChange);
      doJumpDel.Raise();
      StartRoutine(JumpCoolDown(jumpWindow));
    } else if (moveState == MoveState::Walking || moveState == MoveState::Sneaking) {
      curSpeed = walkSpeed;
    } else if (moveState == MoveState::Sprinting) {
      curSpeed = sprintSpeed;
    } else {
      curSpeed = speed;
    }
    // These override the mode: with the default speeds, backwards is 0.31 even when sprinting, and
    // forward with sideways in Normal is 0.6, not 0.7. A sprinting hero keeps 1.2 while strafing.
    if (vertical < 0)
      curSpeed = walkSpeed;
    else if (horizontal != 0 && moveState == MoveState::Normal)
      curSpeed = sideSpeed;
  }

  // Normalizing leaves only the direction: a half-pushed stick adds the full curSpeed, and a
  // diagonal is no faster.
  if (Magnitude(v) > inputThreshold) {
    rb->AddForce(Normalized(v) * curSpeed, ForceMode::VelocityChange);
    if (input.GetKeyUp("W") && canStopFast) {
      isAfterStop = false;
      StartRoutine(StopCoolDown(slideWindow));
    }
  } else if (!jumpHeld && isAfterTap && isAfterStop) {
    // Vertical velocity is kept so that the hero still rises or falls. A held jump, a roll's
    // run-out and the slide after W each hold this stop back.
    rb->SetVelocity({0, rb->Velocity().y, 0});  // no input: stop dead
  }
}

void HeroMotor::CheckBeam(const RaycastHit& hit) {
  // beamLayer has the same number as HeroClimb::climbLayer, so climbable ground hit by the ray
  // also counts as a beam.
  bool onBeam = hit.object && hit.object->Layer() == beamLayer;
  if (moveState == MoveState::Balancing) {
    if (onBeam) return;
    doBalanceDel.Raise(false);
    moveState = MoveState::Normal;
  } else if (onBeam) {
    doBalanceDel.Raise(true);
    moveState = MoveState::Balancing;
  }
}

Vector3 HeroMotor::ForwardVec(const RaycastHit& hit) const {
  Vector3 forward = hero->Forward();
  // Flat ground makes 90 degrees with forward; a 30 degree descent makes 60, under 68, so the push
  // tilts down to follow the slope. The sum is longer than 1, but Move normalizes it. Walking
  // backwards negates it, which pushes up the slope.
  return Angle(forward, hit.normal) < steepAngle ? forward - hero->Up() : forward;
}

// --- Handlers and entry points --------------------------------------------------------------

void HeroMotor::DoSetSpeed(float f) {
  curSpeed = f;
  getsSpeed = true;
}

void HeroMotor::DoSwitch(bool b) {
  isDoubleTap = b;
  isAfterTap = false;
  StartRoutine(TapCoolDown(tapCoolDown));
}

// Hears both HeroClimb's and HeroPhysic's events. The match is by exact text, so an event renamed
// there would silently stop returning the hero to Normal.
void HeroMotor::DoReset(const std::string& s) {
  if (s == "End" || s == "None" || s == "Edge" || s == "Ledge") moveState = MoveState::Normal;
}

void HeroMotor::utok() { moveState = InCombat() ? MoveState::Normal : MoveState::CombatStance; }

bool HeroMotor::InCombat() const { return hAnim && hAnim->mainState == HeroAnim::MainState::Combat; }

float HeroMotor::PadAxis(const char* axis) const {
  return guisSkriptt ? guisSkriptt->InputGetAxis(axis) : GetWorld().input.GetAxis(axis);
}

// Without the HUD this reads the same axis as PadAxis does for strafing, so one deflection turns
// and strafes together.
float HeroMotor::TurnAxis() const {
  return guisSkriptt ? guisSkriptt->InputGetAxis2("Horizontal") : GetWorld().input.GetAxis("Horizontal");
}

// The mode from before the roll is not restored: a sprinting hero comes out in Normal, or in
// CombatStance if HeroAnim is in Combat.
Routine HeroMotor::TapCoolDown(float seconds) {
  co_await WaitSeconds(seconds);
  moveState = InCombat() ? MoveState::CombatStance : MoveState::Normal;
  isAfterTap = true;
}

Routine HeroMotor::StopCoolDown(float seconds) {
  co_await WaitSeconds(seconds);
  isAfterStop = true;
}

// A new jump may follow within the first window, then is blocked for a second one.
Routine HeroMotor::JumpCoolDown(float seconds) {
  canJump = true;
  co_await WaitSeconds(seconds);
  canJump = false;
  co_await WaitSeconds(seconds);
  canJump = true;
}

// The names stand in the order of MoveState's values, 0 to 6; a new state needs its name at the
// matching place.
SG_ENUM(HeroMotor::MoveState, "Normal", "Evade", "Walking", "Sprinting", "Sneaking", "Balancing", "CombatStance");

SG_COMPONENT(HeroMotor, Behaviour) {
  t.Field("canMove", &HeroMotor::canMove);
  t.Field("canStopFast", &HeroMotor::canStopFast);
  t.Field("groundLayers", &HeroMotor::groundLayers);
  t.Field("speed", &HeroMotor::speed);
  t.Field("sideSpeed", &HeroMotor::sideSpeed);
  t.Field("walkSpeed", &HeroMotor::walkSpeed);
  t.Field("sprintSpeed", &HeroMotor::sprintSpeed);
  t.Field("mouseRotSpeed", &HeroMotor::mouseRotSpeed);
  t.Field("jumpPower", &HeroMotor::jumpPower);
  t.Field("groundDrag", &HeroMotor::groundDrag);
  t.Field("airDrag", &HeroMotor::airDrag);
  t.Field("groundedOffsetRay", &HeroMotor::groundedOffsetRay);
  t.State("moveState", &HeroMotor::moveState);
  t.State("grounded", &HeroMotor::grounded);
  t.State("evadeDir", &HeroMotor::evadeDir);
  t.Field("tapSpeed", &HeroMotor::tapSpeed);
  t.State("lastTapTime", &HeroMotor::lastTapTime);
  t.State("isDoubleTap", &HeroMotor::isDoubleTap);
  t.State("lastKey", &HeroMotor::lastKey);
  t.State("curSpeed", &HeroMotor::curSpeed);
  t.State("getsSpeed", &HeroMotor::getsSpeed);
  t.State("isAfterTap", &HeroMotor::isAfterTap);
  t.State("isAfterStop", &HeroMotor::isAfterStop);
  t.State("canJump", &HeroMotor::canJump);
  t.Field("guisSkriptt", &HeroMotor::guisSkriptt);
  t.Property("Grounded", &HeroMotor::Grounded);
  t.Method("DoSetSpeed", &HeroMotor::DoSetSpeed);
  t.Method("DoSwitch", &HeroMotor::DoSwitch);
  t.Method("DoReset", &HeroMotor::DoReset);
  t.Method("utok", &HeroMotor::utok);
}

}  // namespace sg
