#pragma once
// The hero's event channels: how its components tell each other what happened. Each channel is a
// field of its owner; partners listen when they start (Channel::Listen) and are called in the
// raiser's call, in the order they started listening, never relying on one another's order.
//
//   type (argument)                  field (owner)                raised on               heard by
//   JumpDelegate                     doJumpDel (HeroMotor)        a jump impulse          HeroAnim.DoJump, HeroSounds
//   BalanceDelegate (bool)           doBalanceDel (HeroMotor)     a beam entered, left    HeroAnim.DoBalance
//   CombatDelegate                   doCombatDel (HeroMotor)      key C: draw or holster  HeroAnim.DoCombat
//   CombatDelegate                   doSwitchWeapDel (HeroMotor)  key Q, weapon advanced  HeroAnim.DoSwitchWeapons
//   EvadeDelegate (string)           doEvadeDel (HeroMotor)       a double tap            HeroAnim.DoEvade, HeroSounds
//   SneakDelegate (bool)             doSneakDel (HeroMotor)       key V: start, end       HeroAnim.DoSneak
//   MotionSendSpeedDelegate (float)  doSpeedDel (HeroAnim)        attacks, firing         HeroMotor.DoSetSpeed
//   EvadeSwitchDelegate (bool)       doSwitchDel (HeroAnim)       an evade reset (false)  HeroMotor.DoSwitch
//   MeleeDelegate (string)           doMeleeDel (HeroAnim)        sword combo steps       TrailFX.DoAtkState
//   ClimbDelegate (string)           doClimbDel (HeroClimb)       a climb state entered   HeroAnim.DoClimb,
//                                                                                         HeroCamera.DoClimb,
//                                                                                         HeroMotor.DoReset
//   PhysDelegate (string)            doPhysDel (HeroPhysic)       ragdoll, impacts        HeroAnim.DoPhysx,
//                                                                                         HeroMotor.DoReset,
//                                                                                         HeroSwim ("End": gravity
//                                                                                         back)
//   SwimDelegate                     doSwimDel (HeroSwim)         each swimming step      HeroAnim.DoSwim
//
// String arguments:
//   EvadeDelegate    "W", "S", "A", "D": the roll's direction key; the previous key when no axis
//                    shows one, and " " before any roll
//   MeleeDelegate    "Atk_R1", "Atk_R2", "Atk_R3", "Atk_L2", "Atk_L3"; "None" when a sword action ends
//   ClimbDelegate    a HeroAnim::ClimbState name ("WallClimb" ... "Top"); "None" when climbing ends
//   PhysDelegate     "Start", "End" (ragdoll over), "Front", "Back" (standing up from that side),
//                    "Roll_Impact", "Land" (a hard or soft impact outside the ragdoll)
// What the level rules tell the rest of the game is in hero/HeroEvents.h.
#include <string>

#include "platform/core/Channel.h"

namespace sg {

using JumpDelegate = Channel<>;
using BalanceDelegate = Channel<bool>;
using CombatDelegate = Channel<>;
using EvadeDelegate = Channel<const std::string&>;
using SneakDelegate = Channel<bool>;
using MotionSendSpeedDelegate = Channel<float>;
using EvadeSwitchDelegate = Channel<bool>;
using MeleeDelegate = Channel<const std::string&>;
using ClimbDelegate = Channel<const std::string&>;
using PhysDelegate = Channel<const std::string&>;
using SwimDelegate = Channel<>;

}  // namespace sg
