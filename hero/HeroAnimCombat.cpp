// Weapon cycling, drawing and holstering, the unarmed actions and the sword combos.
#include "hero/HeroAnim.h"
#include "hero/HeroInput.h"
#include "hero/HeroMotor.h"
#include "platform/core/World.h"

namespace sg {

namespace {

// Keeps the chosen weapon, the objects in hand and holster and the current action in step through
// weaponState, mainState and actionState. DoSwitchWeapons and DoCombat refuse to run while
// isWeaponDraw is up, and DrawHolster holds that flag until the swap has settled. For attacks, a
// press first moves actionState on, then UnarmedActions or SwordAttacks fades in the matching
// clip, and later presses are timed against the clip named in aC. Once that clip is nearly over
// the action ends and locomotion may take the skeleton back.
bool IsOneOf(HeroAnim::ActionState s, const HeroAnim::ActionState (&steps)[3]) {
  return s == steps[0] || s == steps[1] || s == steps[2];
}

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// ---- choosing a weapon

bool HeroAnim::WeaponAbsent(const Ref<SceneObject>& holster) const { return !holster || holster->name == "emptyObj"; }

void HeroAnim::DoSwitchWeapons() {
  // A drawn weapon has to be put away before another is chosen, and a swap in progress still has
  // its two objects to change.
  if (mainState == MainState::Combat || isWeaponDraw) return;
  struct Slot {
    WeaponState weapon;
    Ref<SceneObject> HeroAnim::*holster;
    WeaponState next;  // where the cycle falls through to when this weapon is absent
  };
  // The rows stand in cycle order and each next names the weapon of the following row, which lets
  // one pass skip several absent weapons. With Sword chosen but no sword or bow carried, the first
  // row changes the choice to Bow, the second to Rifle, and the third finds the rifle. Reordering
  // the rows would break this.
  static const Slot slots[] = {
      {WeaponState::Sword, &HeroAnim::sword_Holster, WeaponState::Bow},
      {WeaponState::Bow, &HeroAnim::bow_Holster, WeaponState::Rifle},
      {WeaponState::Rifle, &HeroAnim::rifle_Holster, WeaponState::Pistol},
      {WeaponState::Pistol, &HeroAnim::pistol_Holster, WeaponState::None},
  };
  for (const Slot& slot : slots) {
    if (weaponState != slot.weapon) continue;
    const Ref<SceneObject>& holster = this->*slot.holster;
    if (!WeaponAbsent(holster)) {
      if (lastWeapon)
        StartRoutine(OnOffSwitch(holster, lastWeapon));
      else if (slot.weapon == WeaponState::Sword)
        holster->SetActive(true);  // only the sword shows at once
      // Remembered so that the next choice knows which object to hide.
      lastWeapon = holster;
      return;
    }
    weaponState = slot.next;
    SetActive(lastWeapon, false);
    lastWeapon = nullptr;
  }
  if (weaponState == WeaponState::None) SetActive(lastWeapon, false);  // hidden, but remembered
}

Routine HeroAnim::OnOffSwitch(Ref<SceneObject> go_On, Ref<SceneObject> go_Off) {
  co_await NextFrame();
  SetActive(go_On, true);
  // weaponState is read after the one-frame wait, so the quiver follows the weapon chosen by then.
  // It goes with the bow alone and has no row in the tables.
  if (weaponState == WeaponState::Bow) SetActive(bow_Quiver, true);
  SetActive(go_Off, false);
  if (weaponState != WeaponState::Bow) SetActive(bow_Quiver, false);
}

// ---- drawing and holstering

void HeroAnim::DoCombat() {
  if (!Grounded() || climbState != ClimbState::None || isWeaponDraw) return;
  struct Draw {
    WeaponState weapon;
    ActionState action;
    Ref<SceneObject> HeroAnim::*hand;
    Ref<SceneObject> HeroAnim::*holster;
    float drawWait;
    float holsterWait;
  };
  // The two waits are the seconds before the objects change places, for drawing and for putting
  // away: the rifle appears in the hand after 0.3 s but returns to its holster only after 1.2 s.
  static const Draw draws[] = {
      {WeaponState::Sword, ActionState::DrawSword, &HeroAnim::sword_Hand, &HeroAnim::sword_Holster, 0.4f, 0.4f},
      {WeaponState::Bow, ActionState::DrawBow, &HeroAnim::bow_Hand, &HeroAnim::bow_Holster, 0.3f, 0.5f},
      {WeaponState::Rifle, ActionState::DrawRifle, &HeroAnim::rifle_Hand, &HeroAnim::rifle_Holster, 0.3f, 1.2f},
      {WeaponState::Pistol, ActionState::DrawPistol, &HeroAnim::pistol_Hand, &HeroAnim::pistol_Holster, 0.5f, 0.6f},
  };
  for (const Draw& d : draws) {
    // Unarmed and None match no row, so without a weapon the call changes nothing.
    if (weaponState != d.weapon) continue;
    // Both directions share one action value. The clip differs by the table that plays it:
    // DrawSword is sword_draw in SwordAttacks but sword_holster in UnarmedActions. The direction
    // itself comes from mainState, where Combat means the weapon is out.
    actionState = d.action;
    if (mainState != MainState::Combat) {
      StartRoutine(DrawHolster(this->*d.hand, this->*d.holster, d.drawWait));
      mainState = MainState::Combat;
    } else {
      StartRoutine(DrawHolster(this->*d.holster, this->*d.hand, d.holsterWait));
      mainState = MainState::Normal;
    }
    return;
  }
}

Routine HeroAnim::DrawHolster(Ref<SceneObject> go_On, Ref<SceneObject> go_Off, float seconds) {
  isWeaponDraw = true;
  co_await WaitSeconds(seconds);
  SetActive(go_On, true);
  SetActive(go_Off, false);
  // The flag outlasts the swap by a second, so drawing the sword blocks further draws and weapon
  // changes for 0.4 + 1.0 = 1.4 s.
  co_await WaitSeconds(1.0f);
  isWeaponDraw = false;
}

// ---- the on-screen sword and attack controls

void HeroAnim::vytahnoutMec() {
  if (mainState == MainState::Climbing || mainState == MainState::Balance || !aktivace) return;
  aktivace = false;
  // The method is given by name as a string, so renaming aktivaceToTrue means changing it here
  // too. Until it runs, further presses of the button are ignored.
  Invoke("aktivaceToTrue", 1.0f);
  zbran = !zbran;
  HeroMotor* motor = GetComponent<HeroMotor>();
  auto stance = [this] {
    return mainState == MainState::Combat ? HeroMotor::MoveState::Normal : HeroMotor::MoveState::CombatStance;
  };
  if (!zbran) {  // the control had drawn the sword: put it away
    SetActive(Level(drawnSword), false);
    SetActive(Level(meleeHit), false);
    DoCombat();
    // Cleared only after DoCombat, which finds the sword's row by weaponState. The drawing branch
    // sets it before the call for the same reason.
    weaponState = WeaponState::None;
    actionState = ActionState::None;
    if (motor) motor->TakeStance(stance());
    mainState = MainState::Normal;
  } else {
    SetActive(Level(drawnSword), true);
    weaponState = WeaponState::Sword;
    DoCombat();
    if (motor) motor->TakeStance(stance());
    actionState = ActionState::DrawSword;
    mainState = MainState::Combat;
  }
}

void HeroAnim::aktivaceToTrue() { aktivace = true; }

void HeroAnim::atttack() {
  if (mainState == MainState::Climbing || mainState == MainState::Balance) return;
  SetActive(Level(meleeHit), true);
  // Each press restarts the second: with presses at 0 and 0.8 s the object goes off at 1.8 s, not
  // at 1.0. This holds even for a press that does not advance the combo.
  CancelInvoke("AtT");
  Invoke("AtT", 1.0f);
  // The first left step has no message, so it returns nullptr just as a lost press does, and
  // nothing is raised for either.
  static const Combo left{{ActionState::Attack_L1, ActionState::Attack_L2, ActionState::Attack_L3},
                          {nullptr, "Atk_L2", "Atk_L3"}};
  if (const char* step = AdvanceSwordCombo(left)) doMeleeDel.Raise(step);
}

void HeroAnim::AtT() { SetActive(Level(meleeHit), false); }

// ---- unarmed

void HeroAnim::UnarmedLogic() {
  const HeroInput& in = HeroInput::Of(GetWorld());
  if (in.down.fire1) {
    if (actionState != ActionState::Unarmed_L1)
      actionState = ActionState::Unarmed_L1;
    else if (ClipTime(aC) > 0.4f)
      actionState = ActionState::Unarmed_L2;
    return;
  }
  if (in.down.fire2) {
    if (actionState == ActionState::Unarmed_R1) {
      if (ClipTime(aC) > 0.4f) actionState = ActionState::Unarmed_R2;
    } else if (actionState != ActionState::Unarmed_R2) {
      actionState = ActionState::Unarmed_R1;
    }
    return;
  }
  using Pressed = HeroInput::Pressed;
  // The first pressed key in this order wins, and the fire buttons come before all of them. The
  // current action is not tested, so a key replaces whatever is playing.
  static const std::pair<bool Pressed::*, ActionState> keys[] = {
      {&Pressed::t, ActionState::ThrowShuriken}, {&Pressed::b, ActionState::PullLever},
      {&Pressed::n, ActionState::PushButton},    {&Pressed::g, ActionState::Dance1},
      {&Pressed::h, ActionState::Dance2},        {&Pressed::j, ActionState::Dance3},
  };
  for (const auto& [key, action] : keys)
    if (in.down.*key) {
      actionState = action;
      return;
    }
}

void HeroAnim::UnarmedActions() {
  static const ActionClip clips[] = {
      {ActionState::Unarmed_L1, "unarmed_punch1", 0.2f, false},
      {ActionState::Unarmed_L2, "unarmed_punch2", 0.1f, false},
      {ActionState::Unarmed_R1, "unarmed_kick1", 0.2f, false},
      {ActionState::Unarmed_R2, "unarmed_kick2", 0.1f, false},
      {ActionState::DrawSword, "sword_holster", 0.3f, false},
      {ActionState::ThrowShuriken, "throw_shuriken", 0.3f, false},
      {ActionState::Dance1, "dance_1", 0.3f, false},
      {ActionState::Dance2, "dance_2", 0.3f, false},
      {ActionState::Dance3, "dance_3", 0.3f, true},
      {ActionState::PullLever, "pull_lever", 0.3f, true},
      {ActionState::PushButton, "push_button", 0.3f, true},
      {ActionState::DrawBow, "bow_holster", 0.3f, false},
      {ActionState::DrawRifle, "rifle_holster", 0.3f, false},
      {ActionState::DrawPistol, "pistol_holster", 0.3f, false},
  };
  // PlayAction has to come first because it puts the current clip in aC, which the end check then
  // measures.
  PlayAction(clips, std::size(clips));
  EndActionAtClipEnd();
}

// ---- sword

void HeroAnim::SwordMovement() {
  // The values are matched to Gait's fields by position. The flag stopMotionSword is not the
  // sword's alone: the bow, rifle and pistol gaits use it too.
  static const Gait gait{"sword_stop",   &HeroAnim::stopMotionSword,
                         "sword_turn_L", "sword_turn_R",
                         "sword_idle",   0.4f,
                         false,          "sword_walk",
                         0.4f,           "sword_jogging",
                         0.4f,           1.0f,
                         true,           true};
  // Locomotion stays out while an action or an evade runs, as its idle and walk fades would pull
  // the skeleton away from that clip.
  if (actionState == ActionState::None && evadeState == EvadeState::None) Locomote(gait);
  if (aC.empty()) return;
  // Input goes before playback, so a right attack accepted now starts its clip in the same call.
  SwordLogic();
  SwordAttacks();
}

void HeroAnim::SwordLogic() {
  // Without a listener (the weapon trail) the right combo stays off.
  if (doMeleeDel.Count() == 0 || !HeroInput::Of(GetWorld()).down.fire2) return;
  static const Combo right{{ActionState::Attack_R1, ActionState::Attack_R2, ActionState::Attack_R3},
                           {"Atk_R1", "Atk_R2", "Atk_R3"}};
  if (const char* step = AdvanceSwordCombo(right)) doMeleeDel.Raise(step);
}

// Moves actionState one step along the combo and returns that step's message. Any state outside
// the combo, including the other hand's attacks, enters at the first step at once. For the right
// combo, a press 0.3 s into the first clip is lost, one at 0.45 s gives Attack_R2 and "Atk_R2",
// and the third step then needs more than 0.5 s of the second clip.
const char* HeroAnim::AdvanceSwordCombo(const Combo& combo) {
  if (!IsOneOf(actionState, combo.steps)) {
    actionState = combo.steps[0];
    return combo.messages[0];
  }
  if (actionState == combo.steps[0] && ClipTime(aC) > 0.4f) {
    actionState = combo.steps[1];
    return combo.messages[1];
  }
  if (actionState == combo.steps[1] && ClipTime(aC) > 0.5f) {
    actionState = combo.steps[2];
    return combo.messages[2];
  }
  return nullptr;  // too early in the clip, or the last step: the press is lost
}

void HeroAnim::SwordAttacks() {
  static const ActionClip clips[] = {
      {ActionState::Attack_L1, "sword_slash1", 0.1f, false},   {ActionState::Attack_L2, "sword_slash2", 0.2f, false},
      {ActionState::Attack_L3, "sword_slash2.5", 0.1f, false}, {ActionState::Attack_R1, "sword_slash3", 0.1f, false},
      {ActionState::Attack_R2, "sword_slash4", 0.2f, false},   {ActionState::Attack_R3, "sword_slash5", 0.2f, false},
      {ActionState::DrawSword, "sword_draw", 0.3f, false},
  };
  PlayAction(clips, std::size(clips));
  // Raised only in the call that ends the action, so listeners hear once that the attack or draw
  // is over.
  if (EndActionAtClipEnd()) doMeleeDel.Raise("None");
}

}  // namespace sg
