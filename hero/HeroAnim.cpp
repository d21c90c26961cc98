#include "hero/HeroAnim.h"

#include "game/guiskript.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Register.h"

namespace sg {

SG_ENUM(HeroAnim::MainState, "Normal", "Jumping", "Falling", "Landing", "Climbing", "Swimming", "Balance", "Physic",
        "Sneak", "Evade", "Combat");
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
  t.Field("guisSkriptt", &HeroAnim::guisSkriptt);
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
}

}  // namespace sg
