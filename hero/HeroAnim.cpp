/*
 * Chooses the hero's animation clips from a state machine and bends the skeleton on top of them.
 * Awake prepares the clip player; Start finds the partner components and hooks their delegates,
 * through which a jump, for one, changes mainState. Update plays the clips for the current
 * mainState, FixedUpdate moves mainState on by whether the motor reports ground, and LateUpdate
 * leans and turns the bones towards the direction of travel. Update and FixedUpdate share impactM
 * and impactRoll: how far the landing clip has played decides when Landing may end.
 */
#include "hero/HeroAnim.h"

#include <fmt/format.h>

#include "hero/HeroClimb.h"
#include "hero/HeroInput.h"
#include "hero/HeroMotor.h"
#include "hero/HeroSwim.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace sg {

namespace {

const char* const loopClips[] = {
    "balance_idle",   "balance_jogging",
    "balance_turn_L", "balance_turn_R",
    "balance_walk",   "climb_corner",
    "climb_edge",     "climb_edgeShort",
    "climb_hang",     "climb_hangL",
    "climb_hangR",    "climb_hangShort",
    "climb_idle",     "climb_wallclimb",
    "climb_walljump", "fall",
    "idle",           "jogging",
    "walk",           "run2",
    "shuffle",        "sneak",
    "sneak_idle",     "sneak_turn_L",
    "sneak_turn_R",   "swim",
    "swim_backwards", "swim_forwards",
    "swim_left",      "swim_right",
    "sword_idle",     "sword_jogging",
    "sword_turn",     "sword_turn_L",
    "sword_turn_R",   "sword_walk",
    "turn",           "turn_L",
    "turn_R",
};
// Of these, land, roll_impact and stop are timed against their own length by the code that waits
// for them, so a clip of another length changes how long the hero stays in that state.
const char* const clampClips[] = {
    "cliff_jump",     "climb_catch",     "climb_ledge",
    "climb_ledge2",   "climb_ledge3",    "climb_lift",
    "climb_overhang", "climb_overhang2", "climb_overhang3",
    "climb_short",    "climb_short2",    "climb_short3",
    "jump",           "jump2",           "land",
    "roll_impact",    "roll_side_L",     "roll_side_R",
    "stop",           "sword_draw",      "sword_holster",
    "sword_slash1",   "sword_slash2",    "sword_slash2.5",
    "sword_slash3",   "sword_slash4",    "sword_slash5",
    "sword_stop",     "unarmed_kick1",   "unarmed_kick2",
    "unarmed_punch1", "unarmed_punch2",  "throw_shuriken",
};
const char* const onceClips[] = {
    "climb_1",        "climb_2",        "climb_3",        "climb_preOh",     "climb_prepare",
    "climb_prepare2", "climb_prepare3", "climb_preShort", "climb_preShort2", "climb_preShort3",
    "roll",           "roll_back",      "stand_up",       "stand_up_back",
};
// A subset of loopClips that also gets a faster playback speed. ClipNames leaves this list out,
// since adding it would name these six clips twice.
const char* const quickTurnClips[] = {"sneak_turn_L", "sneak_turn_R", "sword_turn_L",
                                      "sword_turn_R", "turn_L",       "turn_R"};
// Played with the wrap mode and speed their asset gives them.
const char* const assetSetClips[] = {
    "bow_draw",       "bow_holster",  "bow_idle",       "bow_jogging",   "bow_shoot",    "bow_turn_L",
    "bow_turn_R",     "bow_walk",     "rifle_draw",     "rifle_holster", "rifle_idle2",  "rifle_jogging",
    "rifle_reload",   "rifle_shoot",  "rifle_turn_L",   "rifle_turn_R",  "rifle_walk",   "pistol_draw",
    "pistol_holster", "pistol_idle1", "pistol_jogging", "pistol_reload", "pistol_shoot", "pistol_turn_L",
    "pistol_turn_R",  "pistol_walk",  "dance_1",        "dance_2",       "dance_3",      "pull_lever",
    "push_button",
};

}  // namespace

// Joins the four clip tables once, on the first call, and hands out the same list afterwards. A
// clip added to the hero must stand in one of those tables, or ReportMissingClips won't notice its
// absence.
const std::vector<std::string>& HeroAnim::ClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    auto add = [&all](const auto& list) { all.insert(all.end(), std::begin(list), std::end(list)); };
    add(loopClips);
    add(clampClips);
    add(onceClips);
    add(assetSetClips);
    return all;
  }();
  return names;
}

// ---- creation and start

void HeroAnim::Awake() {
  // The clip player has to be found first: both calls below work through it.
  a = GetComponent<ClipPlayer>();
  ReportMissingClips();
  MotionSettings();
}

// Gathers the missing names into a single error instead of one per clip. It is also where an
// absent player gets reported; the playback helpers further down then do nothing and stay silent.
void HeroAnim::ReportMissingClips() {
  if (!a) {
    GetWorld().log.Error("HeroAnim on '{}': the object has no ClipPlayer; the hero plays no clips", Owner().Path());
    return;
  }
  std::vector<std::string> missing = a->MissingStates(ClipNames());
  for (std::string& name : missing) name = '"' + name + '"';
  if (!missing.empty())
    GetWorld().log.Error("HeroAnim on '{}': the clip player lacks {} of the hero's clips: {}", Owner().Path(),
                         missing.size(), fmt::join(missing, ", "));
}

// Needs only the clip player, so it can run again later to restore the wrap modes and turn speeds.
void HeroAnim::MotionSettings() {
  if (!a) return;
  auto setWrap = [this](auto& names, WrapMode mode) {
    for (const char* name : names)
      if (ClipState* s = Clip(name)) s->wrapMode = mode;
  };
  setWrap(loopClips, WrapMode::Loop);
  setWrap(clampClips, WrapMode::ClampForever);
  setWrap(onceClips, WrapMode::Once);
  for (const char* name : quickTurnClips) SetClipSpeed(name, 1.1f);
}

void HeroAnim::Start() {
  // Puts the world back to normal speed in case an earlier pause or slow motion left another
  // scale.
  GetWorld().time.SetTimeScale(1.0f);
  hero = &GetTransform();
  body = GetComponent<RigidBody>();
  // The player's default clip comes first, then idle, then an empty name. An empty aC makes
  // Movement skip its action logic.
  if (a) aC = a->Clip() ? a->defaultClip : Clip("idle") ? "idle" : "";
  impactM = "land";

  hMotor = GetComponent<HeroMotor>();
  if (hMotor) {
    hMotor->doJumpDel.Listen(this, &HeroAnim::DoJump);
    hMotor->doBalanceDel.Listen(this, &HeroAnim::DoBalance);
    hMotor->doCombatDel.Listen(this, &HeroAnim::DoCombat);
    hMotor->doSwitchWeapDel.Listen(this, &HeroAnim::DoSwitchWeapons);
    hMotor->doEvadeDel.Listen(this, &HeroAnim::DoEvade);
    hMotor->doSneakDel.Listen(this, &HeroAnim::DoSneak);
  }
  hClimb = GetComponent<HeroClimb>();
  if (hClimb) hClimb->doClimbDel.Listen(this, &HeroAnim::DoClimb);
  ListenToWaterAndRagdoll();

  currRot = 0;
  leanRot = 0;
  // Starts level with the heading, so the first idle frame doesn't take the spawn direction for a
  // turn on the spot.
  lastRootForward = hero->Forward();

  // Slots left empty in the scene get an empty child object, so the weapon code can switch them
  // without null checks. Everything starts hidden; with no hand object active, RestingState gives
  // Normal.
  for (Ref<SceneObject> HeroAnim::*slot :
       {&HeroAnim::sword_Hand, &HeroAnim::sword_Holster, &HeroAnim::bow_Hand, &HeroAnim::bow_Holster,
        &HeroAnim::bow_Quiver, &HeroAnim::rifle_Hand, &HeroAnim::rifle_Holster, &HeroAnim::pistol_Hand,
        &HeroAnim::pistol_Holster}) {
    if (!(this->*slot)) this->*slot = &GetWorld().CreateObject("emptyObj", hero);
    (this->*slot)->SetActive(false);
  }
  sword_Holster->SetActive(true);
  DoSwitchWeapons();

  // Cleared after DoSwitchWeapons, so whatever that call leaves in these states, the hero starts
  // with no action, evade or climb under way.
  actionState = ActionState::None;
  evadeState = EvadeState::None;
  climbState = ClimbState::None;
}

// ---- the three passes

void HeroAnim::Update() {
  if (!useMotions) return;
  switch (mainState) {
    case MainState::Normal:
      Movement();
      break;
    case MainState::Jumping:
      JumpOff();
      break;
    case MainState::Falling:
      FreeFall();
      break;
    case MainState::Landing:
      Dash();
      break;
    case MainState::Climbing:
      ClimbMovement();
      break;
    case MainState::Swimming:
      SwimMovement();
      break;
    case MainState::Balance:
      BalanceMovement();
      break;
    case MainState::Physic:
      StandUp();
      break;
    case MainState::Sneak:
      Sneak();
      break;
    case MainState::Evade:
      EvadeMotions();
      break;
    case MainState::Combat:
      // Unarmed combat shares Movement with the Normal state; with None selected, Combat requests
      // no clip at all.
      switch (weaponState) {
        case WeaponState::Unarmed:
          Movement();
          break;
        case WeaponState::Sword:
          SwordMovement();
          break;
        case WeaponState::Bow:
          BowMovement();
          break;
        case WeaponState::Rifle:
          RifleMovement();
          break;
        case WeaponState::Pistol:
          PistolMovement();
          break;
        case WeaponState::None:
          break;
      }
      break;
  }
}

void HeroAnim::FixedUpdate() {
  if (!useMotions) return;
  // In the air, a jump is only marked as ready to land. Every other state is offered to Fall,
  // which itself turns down climbing, swimming, ragdoll and evading.
  if (!Grounded()) {
    if (mainState == MainState::Jumping)
      canLand = true;
    else
      Fall();
    return;
  }
  inSprintJump = false;
  MainState resting = RestingState();
  // Sent before the switch below, so it sees the state from before this step's change: on the step
  // that turns Falling into Landing, the landing's zero speed is not sent yet.
  AtKStateSpeedSender();
  switch (mainState) {
    case MainState::Jumping:
      // The motor may still report ground just after take-off. The first grounded step therefore
      // only sets canLand, and a second one lands the hero. Once a step in the air has set the
      // flag, the first grounded step lands.
      if (canLand) {
        canLand = false;
        mainState = MainState::Landing;
      } else {
        canLand = true;
      }
      break;
    case MainState::Falling:
      canLand = false;
      mainState = MainState::Landing;
      break;
    case MainState::Landing:
      // A rolling landing plays out. Otherwise the landing ends 0.3 seconds before its clip does,
      // or at once when the hero is moving fast: with a walkSpeed of 0.5, above a speed of 5. A
      // missing clip has time and length 0, and 0 >= -0.3 lets the state end too.
      if (!impactRoll && (Magnitude(XZVelo()) > walkSpeed * 10 || ClipTime(impactM) >= ClipLength(impactM) - 0.3f))
        mainState = resting;
      break;
    case MainState::Climbing:
      if (climbState == ClimbState::None) mainState = resting;
      break;
    case MainState::Swimming:
      mainState = resting;
      break;
    default:
      break;
  }
}

void HeroAnim::LateUpdate() {
  if (!useMotions || !useProceduralMotions) return;
  const float dt = GetWorld().time.DeltaTime();
  const HeroInput& in = HeroInput::Of(GetWorld());
  const Vector3 v = XZVelo();
  Vector3 f = hero->Forward();
  f.y = 0;
  const float angle = Angle(v, f);
  float d = 0;
  if (Magnitude(v) >= 1.0f) {
    // Gives the angle between travel and heading a sign: positive to the right, negative to the
    // left.
    d = Angle(v, hero->Right()) <= Angle(v, -hero->Right()) ? angle : -angle;
    // Walking backwards, the body should follow the line of travel and not twist round to face it.
    // A travel direction 150 degrees to the right becomes -30, and -150 becomes 30.
    if (std::abs(d) > 91 && in.verticalRaw < 0)
      d += d > 0 ? -180.0f : 180.0f;
    else if (std::abs(d) > 91 && v.z < 0 && in.horizontalRaw == 0)
      d = 0;
    if (Magnitude(v) >= runSpeed && in.horizontalRaw == 0) leanRot = Lerp(leanRot, d, dt * rotateSpeed);
  } else {
    leanRot = 0;
    currRot = Lerp(currRot, 0, dt * rotateSpeed);
  }
  // In the air or while evading the clip's pose stays untouched. currRot keeps its value, so the
  // turn resumes from there on the ground.
  if (!Grounded() || evadeState != EvadeState::None) return;
  currRot = Lerp(currRot, d, dt * rotateSpeed);
  // The clips set these bones afresh every frame, so the turns never pile up.
  if (rootBone) {
    rootBone->RotateAround(rootBone->Position(), hero->Forward(), leanRot * 0.3f);
    rootBone->RotateAround(rootBone->Position(), hero->Up(), currRot);
  }
  // Turns the upper body back against the root. With currRot at 40, the root turns 40 degrees and
  // each of these bones 12 the other way; if they hang from one another, the last ends up 4
  // degrees off the heading. Unset bones are skipped.
  for (const Ref<Transform>& bone : {spine, spine2, head})
    if (bone) bone->RotateAround(bone->Position(), hero->Up(), currRot * -0.3f);
}

// ---- jumping, falling, landing

void HeroAnim::DoJump() {
  canLand = false;
  mainState = MainState::Jumping;
  // FixedUpdate never turns a jump into a fall, so this delayed call does it once the jump clip's
  // time is up. If the hero is back on the ground by then, Fall does nothing.
  Invoke("Fall", ClipLength("jump"));
}

void HeroAnim::DoLand() {
  canLand = false;
  mainState = MainState::Landing;
}

// Reached both from FixedUpdate, on each airborne step outside a jump, and from the delayed call
// in DoJump. The guards keep it from breaking into states that handle being off the ground
// themselves.
void HeroAnim::Fall() {
  if (Grounded() || climbState != ClimbState::None || (hSwim && hSwim->isSwimming)) return;
  if (mainState == MainState::Physic || mainState == MainState::Evade) return;
  mainState = MainState::Falling;
}

void HeroAnim::JumpOff() {
  // Holding shift at any moment of the jump picks jump2, and letting go in mid-air doesn't switch
  // back: the flag lasts until FixedUpdate sees ground.
  if (HeroInput::Of(GetWorld()).shiftHeld) inSprintJump = true;
  const char* clip = inSprintJump ? "jump2" : "jump";
  if (!Playing(clip)) Fade(clip, 0.2f);
}

void HeroAnim::FreeFall() { Fade("fall", 0.4f); }

void HeroAnim::Dash() {
  // True until the last 0.1 seconds of the rolling landing. FixedUpdate reads it to hold the hero
  // in Landing, even at a speed that would cut an ordinary landing short.
  impactRoll = Playing("roll_impact") && ClipTime(impactM) < ClipLength(impactM) - 0.1f;
  Fade(impactM, 0.3f);
}

// ---- ragdoll

void HeroAnim::DoPhysx(const std::string& s) {
  // Start and End change the state, while the other words only choose clips for later: Front and
  // Back for StandUp, Roll_Impact and Land for the next landing. Neither FixedUpdate nor Fall
  // takes the hero out of Physic, so End is needed for that. Unknown words are ignored.
  if (s == "Start") {
    EvadeReset();
    mainState = MainState::Physic;
  } else if (s == "End") {
    mainState = RestingState();
  } else if (s == "Front" || s == "Back") {
    standUpM = s;
  } else if (s == "Roll_Impact") {
    impactM = "roll_impact";
  } else if (s == "Land") {
    impactM = "land";
  }
}

void HeroAnim::StandUp() {
  if (standUpM == "Front")
    Fade("stand_up", 0.2f);
  else if (standUpM == "Back")
    Fade("stand_up_back", 0.2f);
}

// ---- on foot

void HeroAnim::Movement() {
  // One table serves every hero: the stop flag is given as a member pointer, so each hero still
  // keeps its own.
  static const Gait gait{"stop",   &HeroAnim::stopMotion,
                         "turn_L", "turn_R",
                         "idle",   0.4f,
                         false,    "walk",
                         0.4f,     "jogging",
                         0.4f,     1.05f,
                         true,     true};
  // Walking clips would fade over an action or evade clip, so they wait until both are finished.
  if (actionState == ActionState::None && evadeState == EvadeState::None) Locomote(gait);
  if (aC.empty()) return;
  if (weaponState != WeaponState::None) {
    UnarmedLogic();
    UnarmedActions();
  } else {
    // With no weapon selected no action can start here, but one started by the attack control
    // must still end, or the hero would creep at the attack speed for good.
    EndActionAtClipEnd();
  }
}

void HeroAnim::Locomote(const Gait& g) {
  const HeroInput& in = HeroInput::Of(GetWorld());
  const Vector3 v = XZVelo();
  const float speed = Magnitude(v);
  const Vector3 heading = hero->Forward();
  if (g.stop) {
    bool& stopping = this->*g.stopFlag;
    // Letting go of forward only decides whether the hero was fast enough to need a stop clip; the
    // clip is first requested on the next frame. Sideways input passes over the stop but leaves
    // the flag set.
    if (in.wReleased) {
      stopping = speed > runSpeed * stopMotionModifier;
      return;
    }
    if (stopping && in.horizontalRaw == 0) {
      Fade(g.stop, 0.3f);
      // The flag drops 0.01 seconds before the clip's end. If the clip is missing, 0 < -0.01 is
      // false and the stop ends after one frame.
      stopping = ClipTime(g.stop) < ClipLength(g.stop) - 0.01f;
      SetClipSpeed(g.stop, in.wHeld ? 100.0f : 1.0f);  // running on cuts the stop short
      return;
    }
  }
  if (speed < walkSpeed) {
    // lastRootForward trails the heading, and a gap of more than one degree counts as turning. The
    // mouse's direction picks the clip; with the mouse still, no new clip is requested while the
    // gap closes.
    if (Angle(lastRootForward, heading) > 1.0f) {  // turning on the spot
      const float mouse = in.mouseXRaw;
      if (mouse < 0)
        Fade(g.turnL, 0.4f);
      else if (mouse > 0)
        Fade(g.turnR, 0.4f);
      // Closes part of the gap each frame: a shuffleSpeed of 5 and a frame of 0.02 seconds close a
      // tenth. The clamp keeps a long frame from turning past the heading.
      lastRootForward = Slerp(lastRootForward, heading, Clamp01(GetWorld().time.DeltaTime() * shuffleSpeed));
    } else if (!g.idleUnlessPlaying || !Playing(g.idle)) {
      Fade(g.idle, g.idleFade);
    }
    return;
  }
  // Beyond this angle between heading and travel the clip runs in reverse. With backByInput set
  // and no backward input the limit is wider, so moving 120 degrees off the heading still plays
  // forwards; pulling back at the same angle reverses it.
  const float backward = g.backByInput && in.verticalRaw >= 0 ? 140.0f : 91.0f;
  const float clipSpeed = Angle(heading, v) > backward ? -g.clipSpeed : g.clipSpeed;
  SetClipSpeed(g.walk, clipSpeed);
  // Written on every moving frame, so the sprint speed of 1.5 set below wears off as soon as the
  // hero drops under sprintSpeed.
  if (g.jog) SetClipSpeed(g.jog, clipSpeed);
  Fade(g.walk, g.walkFade);
  // The jog is requested after the walk, so at running speed it is the last fade asked for.
  if (g.jog && speed >= runSpeed) {
    Fade(g.jog, g.jogFade);
    if (g.sprint && speed >= sprintSpeed) SetClipSpeed(g.jog, 1.5f);
  }
  // Kept level while moving, so coming to a halt doesn't begin with a turn clip.
  lastRootForward = heading;
}

// ---- actions in general

void HeroAnim::AtKStateSpeedSender() {
  // Raises a speed value for the current action on each grounded physics step. With no action, or
  // while shooting a rifle or pistol, nothing is sent except 0 during a landing, so listeners must
  // not expect a value on every step.
  if (doSpeedDel.Count() == 0) return;
  switch (actionState) {
    case ActionState::Attack_L1:
    case ActionState::Attack_L3:
      doSpeedDel.Raise(0.2f);
      break;
    case ActionState::Attack_L2:
    case ActionState::Unarmed_L1:
    case ActionState::Unarmed_L2:
      doSpeedDel.Raise(0.3f);
      break;
    case ActionState::Attack_R1:
    case ActionState::Attack_R3:
    case ActionState::Unarmed_R1:
    case ActionState::DrawSword:
    case ActionState::ThrowShuriken:
      doSpeedDel.Raise(0.1f);
      break;
    case ActionState::Attack_R2:
      doSpeedDel.Raise(0.5f);
      break;
    case ActionState::ShootRifle:
    case ActionState::ShootPistol:
    case ActionState::None:
      if (mainState == MainState::Landing) doSpeedDel.Raise(0.0f);
      break;
    default:
      doSpeedDel.Raise(0.0f);
      break;  // dances, levers, bow, draws and reloads stand still
  }
}

// Uses the first row that matches the current action; if none does, the clip and aC stay as they
// are.
void HeroAnim::PlayAction(const ActionClip* table, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ActionClip& entry = table[i];
    if (entry.state != actionState) continue;
    if (!entry.unlessPlaying || !Playing(entry.clip)) Fade(entry.clip, entry.fade);
    // Set even when the fade was skipped, because EndActionAtClipEnd times the action by this
    // name.
    aC = entry.clip;
    return;
  }
}

// Ends the action 0.1 seconds before its clip does: a clip of 1 second frees the hero once its
// time passes 0.9. A missing clip gives 0 <= -0.1, which is false, so the action ends at once
// instead of hanging. Returns true on the call that ends it.
bool HeroAnim::EndActionAtClipEnd() {
  if (ClipTime(aC) <= ClipLength(aC) - 0.1f) return false;
  actionState = ActionState::None;
  return true;
}

// ---- partners and scene

HeroAnim::MainState HeroAnim::RestingState() const {
  // A weapon counts as drawn when its hand object is really visible, parents included. The weapon
  // code must therefore switch the hand objects for the state to return to Combat after a landing,
  // swim or climb.
  for (const Ref<SceneObject>& hand : {sword_Hand, bow_Hand, rifle_Hand, pistol_Hand})
    if (hand && hand->ActiveInHierarchy()) return MainState::Combat;
  return MainState::Normal;
}

// Without a motor this is false, so FixedUpdate takes the airborne branch.
bool HeroAnim::Grounded() const { return hMotor && hMotor->grounded; }

// Horizontal velocity only, so falling or climbing speed can't trigger walk or run clips. Without
// a body it is zero, and Locomote then takes the hero for standing.
Vector3 HeroAnim::XZVelo() const {
  if (!body) return Vector3(0);
  Vector3 v = body->Velocity();
  v.y = 0;
  return v;
}

// ---- clip player by name

ClipState* HeroAnim::Clip(const std::string& name) const { return a && a->HasState(name) ? a->State(name) : nullptr; }

// A clip the player lacks is skipped and whatever is playing goes on; ReportMissingClips has
// already named it.
void HeroAnim::Fade(const std::string& clip, float seconds) {
  if (Clip(clip)) a->CrossFade(clip, seconds);
}

bool HeroAnim::Playing(const std::string& clip) const { return Clip(clip) && a->IsPlaying(clip); }

float HeroAnim::ClipTime(const std::string& clip) const {
  const ClipState* s = Clip(clip);
  return s ? s->time : 0.0f;
}

// A missing clip gives 0 here and in ClipTime, so the waits for a clip's end are over at once and
// no state gets stuck on it.
float HeroAnim::ClipLength(const std::string& clip) const {
  const ClipState* s = Clip(clip);
  return s ? s->Length() : 0.0f;
}

// The speed stays on the clip until it is set again, which is why Locomote rewrites it each time
// it plays a stop or walk.
void HeroAnim::SetClipSpeed(const std::string& clip, float speed) {
  if (ClipState* s = Clip(clip)) s->speed = speed;
}

// ---- reflection

SG_ENUM(HeroAnim::MainState, "Normal", "Jumping", "Falling", "Landing", "Climbing", "Swimming", "Balance", "Physic",
        "Sneak", "Evade", "Combat");
// Unarmed and None are different cases: Movement starts fist actions for Unarmed, while for None
// it only lets a running action finish.
SG_ENUM(HeroAnim::WeaponState, "Unarmed", "Sword", "Bow", "Rifle", "Pistol", "None");
SG_ENUM(HeroAnim::ActionState, "Attack_L1", "Attack_L2", "Attack_L3", "Attack_R1", "Attack_R2", "Attack_R3",
        "Unarmed_L1", "Unarmed_L2", "Unarmed_R1", "Unarmed_R2", "DrawSword", "ThrowShuriken", "Dance1", "Dance2",
        "Dance3", "PullLever", "PushButton", "ShootBow", "DrawBow", "ShootRifle", "DrawRifle", "ReloadRifle",
        "ShootPistol", "DrawPistol", "ReloadPistol", "None");
SG_ENUM(HeroAnim::EvadeState, "Forward", "Backward", "Left", "Right", "None");
SG_ENUM(HeroAnim::ClimbState, "WallClimb", "WallJump", "Overhang", "Prepare", "PreShort", "PreOh", "Ledge", "Catch",
        "Climb", "Short", "Edge", "Corner", "HangL", "HangR", "Top", "None");

SG_COMPONENT(HeroAnim, Behaviour) {
  t.Field("useMotions", &HeroAnim::useMotions);
  t.Field("walkSpeed", &HeroAnim::walkSpeed);
  t.Field("runSpeed", &HeroAnim::runSpeed);
  t.Field("sprintSpeed", &HeroAnim::sprintSpeed);
  t.Field("rotateSpeed", &HeroAnim::rotateSpeed);
  t.Field("shuffleSpeed", &HeroAnim::shuffleSpeed);
  t.Field("stopMotionModifier", &HeroAnim::stopMotionModifier);
  t.Field("mainState", &HeroAnim::mainState);
  t.Field("weaponState", &HeroAnim::weaponState);
  t.Field("actionState", &HeroAnim::actionState);
  t.Field("evadeState", &HeroAnim::evadeState);
  t.Field("climbState", &HeroAnim::climbState);
  t.Field("sword_Hand", &HeroAnim::sword_Hand);
  t.Field("sword_Holster", &HeroAnim::sword_Holster);
  t.Field("bow_Hand", &HeroAnim::bow_Hand);
  t.Field("bow_Holster", &HeroAnim::bow_Holster);
  t.Field("bow_Quiver", &HeroAnim::bow_Quiver);
  t.Field("rifle_Hand", &HeroAnim::rifle_Hand);
  t.Field("rifle_Holster", &HeroAnim::rifle_Holster);
  t.Field("pistol_Hand", &HeroAnim::pistol_Hand);
  t.Field("pistol_Holster", &HeroAnim::pistol_Holster);
  t.Field("useProceduralMotions", &HeroAnim::useProceduralMotions);
  t.Field("rootBone", &HeroAnim::rootBone);
  t.Field("spine", &HeroAnim::spine);
  t.Field("spine2", &HeroAnim::spine2);
  t.Field("head", &HeroAnim::head);
  t.State("lastWeapon", &HeroAnim::lastWeapon);
  t.State("currRot", &HeroAnim::currRot);
  t.State("leanRot", &HeroAnim::leanRot);
  t.State("lastRootForward", &HeroAnim::lastRootForward);
  t.State("canLand", &HeroAnim::canLand);
  t.State("inSprintJump", &HeroAnim::inSprintJump);
  t.State("stopMotion", &HeroAnim::stopMotion);
  t.State("stopMotionSword", &HeroAnim::stopMotionSword);
  t.State("impactRoll", &HeroAnim::impactRoll);
  t.State("impactM", &HeroAnim::impactM);
  t.State("aC", &HeroAnim::aC);
  t.State("climbMotion", &HeroAnim::climbMotion);
  t.State("prepareMotion", &HeroAnim::prepareMotion);
  t.State("preShortMotion", &HeroAnim::preShortMotion);
  t.State("shortMotion", &HeroAnim::shortMotion);
  t.State("overhangMotion", &HeroAnim::overhangMotion);
  t.State("standUpM", &HeroAnim::standUpM);
  t.State("isShort", &HeroAnim::isShort);
  t.State("isWeaponDraw", &HeroAnim::isWeaponDraw);
  t.State("lastMainState", &HeroAnim::lastMainState);
  t.Field("objekty", &HeroAnim::objekty);
  t.Field("counter", &HeroAnim::counter);
  t.Field("zivoty", &HeroAnim::zivoty);
  t.Field("zbran", &HeroAnim::zbran);
  t.Field("zvuk", &HeroAnim::zvuk);
  t.Field("aktivace", &HeroAnim::aktivace);
  // Worked out from the body on each read; nothing is stored.
  t.Property("XZVelo", &HeroAnim::XZVelo);
  t.Method("DoJump", &HeroAnim::DoJump);
  t.Method("DoLand", &HeroAnim::DoLand);
  // DoJump passes this same name to Invoke, so the two strings must stay alike.
  t.Method("Fall", &HeroAnim::Fall);
  t.Method("DoPhysx", &HeroAnim::DoPhysx);
  t.Method("AtKStateSpeedSender", &HeroAnim::AtKStateSpeedSender);
  t.Method("MotionSettings", &HeroAnim::MotionSettings);
  t.Method("DoCombat", &HeroAnim::DoCombat);
  t.Method("DoSwitchWeapons", &HeroAnim::DoSwitchWeapons);
  t.Method("vytahnoutMec", &HeroAnim::vytahnoutMec);
  t.Method("aktivaceToTrue", &HeroAnim::aktivaceToTrue);
  t.Method("atttack", &HeroAnim::atttack);
  t.Method("AtT", &HeroAnim::AtT);
  t.Method("DoEvade", &HeroAnim::DoEvade);
  t.Method("EvadeReset", &HeroAnim::EvadeReset);
  t.Method("DoSneak", &HeroAnim::DoSneak);
  t.Method("DoBalance", &HeroAnim::DoBalance);
  t.Method("DoClimb", &HeroAnim::DoClimb);
  t.Method("utok", &HeroAnim::utok);
  t.Method("vypniSkokLabel", &HeroAnim::vypniSkokLabel);
  t.Method("pausee", &HeroAnim::pausee);
  t.Method("DoSwim", &HeroAnim::DoSwim);
}

}  // namespace sg
