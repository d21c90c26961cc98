// The bow, the rifle and the pistol in hand: their locomotion clips and their actions.
#include "hero/HeroAnim.h"
#include "hero/HeroInput.h"
#include "platform/core/World.h"

namespace sg {

// Runs the ranged weapons in the same order on each call: locomotion when no action or evade is
// active, then input, then the action's clip, then the end check. Rifle and pistol differ only in
// their tables and share FirearmMovement, while the bow has its own version without a reload. The
// state carried between calls is actionState and aC, the name of the clip whose end finishes the
// action.
void HeroAnim::RifleMovement() {
  // Values go to Firearm and its Gait by position, so they must follow the order of the fields.
  // The "stop" clip and its flag are shared with the pistol and the bow.
  static const Firearm rifle{{"stop", &HeroAnim::stopMotionSword, "rifle_turn_L", "rifle_turn_R", "rifle_idle2", 0.4f,
                              true, "rifle_walk", 0.4f, "rifle_jogging", 0.4f, 1.0f, true, true},
                             "rifle_shoot",
                             "rifle_draw",
                             "rifle_reload",
                             ActionState::ShootRifle,
                             ActionState::DrawRifle,
                             ActionState::ReloadRifle};
  FirearmMovement(rifle);
}

void HeroAnim::PistolMovement() {
  static const Firearm pistol{{"stop", &HeroAnim::stopMotionSword, "pistol_turn_L", "pistol_turn_R", "pistol_idle1",
                               0.4f, true, "pistol_walk", 0.4f, "pistol_jogging", 0.4f, 1.0f, true, true},
                              "pistol_shoot",
                              "pistol_draw",
                              "pistol_reload",
                              ActionState::ShootPistol,
                              ActionState::DrawPistol,
                              ActionState::ReloadPistol};
  FirearmMovement(pistol);
}

void HeroAnim::FirearmMovement(const Firearm& w) {
  if (actionState == ActionState::None && evadeState == EvadeState::None) Locomote(w.gait);
  // Until aC holds a clip name, input is not read and no action can start here.
  if (aC.empty()) return;
  const HeroInput& in = HeroInput::Of(GetWorld());
  const char* clip = nullptr;
  // Fire is tested as held, not as pressed, so the weapon goes on shooting while the button is
  // down. Being first, it also wins over drawing and reloading.
  if (in.fire1Held) {
    actionState = w.shootState;
    if (doSpeedDel.Count() > 0) doSpeedDel.Raise(0.0f);  // hold still while firing
    clip = w.shoot;
  } else if (in.down.c) {
    actionState = w.drawState;
    clip = w.draw;
  } else if (in.down.r) {
    actionState = w.reloadState;
    clip = w.reload;
  } else if (actionState == w.shootState) {
    clip = w.shoot;
  } else if (actionState == w.drawState) {
    clip = w.draw;
  } else if (actionState == w.reloadState) {
    clip = w.reload;
  }
  if (clip) {
    Fade(clip, 0.1f);
    aC = clip;
  }
  // Runs after aC is updated, so a newly started action is measured by its own clip and not by the
  // previous one.
  EndActionAtClipEnd();
}

void HeroAnim::BowMovement() {
  static const Gait gait{"stop",       &HeroAnim::stopMotionSword,
                         "bow_turn_L", "bow_turn_R",
                         "bow_idle",   0.4f,
                         false,        "bow_walk",
                         0.4f,         "bow_jogging",
                         0.4f,         1.0f,
                         true,         true};
  if (actionState == ActionState::None && evadeState == EvadeState::None) Locomote(gait);
  if (aC.empty()) return;
  const HeroInput& in = HeroInput::Of(GetWorld());
  const char* clip = nullptr;
  // One press looses one shot. A press while bow_shoot is still playing is not taken as a new
  // shot; with the action still ShootBow, the last branch simply keeps the clip going.
  if (in.down.fire1 && !Playing("bow_shoot")) {
    actionState = ActionState::ShootBow;  // the speed sender holds the hero while shooting
    clip = "bow_shoot";
  } else if (in.down.c) {
    actionState = ActionState::DrawBow;
    clip = "bow_draw";
  } else if (actionState == ActionState::DrawBow) {
    clip = "bow_draw";
  } else if (actionState == ActionState::ShootBow) {
    clip = "bow_shoot";
  }
  if (clip) {
    Fade(clip, 0.1f);
    aC = clip;
  }
  EndActionAtClipEnd();
}

}  // namespace sg
