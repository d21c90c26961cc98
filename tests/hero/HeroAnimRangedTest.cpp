/*
 * Tests shooting, reloading, idling and walking with the bow, rifle and pistol. Armed puts the
 * hero on its feet in Combat with the chosen weapon, and the tests then press keys or glide the
 * body. Since a shot shows in the clip and in the motor, they read the clip's time and weight, the
 * action state and the speed of the body.
 */
#include <gtest/gtest.h>

#include "hero/HeroAnimFixture.h"

namespace sg {
namespace {

using MainState = HeroAnim::MainState;
using WeaponState = HeroAnim::WeaponState;
using ActionState = HeroAnim::ActionState;

// Standing with a weapon already in hand.
class HeroAnimRangedTest : public test::HeroAnimFixture {
 protected:
  // The weapon is set before the first frame, so the hero starts with it selected. Combat is set
  // only after Stand, because the hero may come to rest in Normal.
  void Armed(WeaponState weapon) {
    anim->weaponState = weapon;
    Stand();
    anim->mainState = MainState::Combat;
    Frames(1);
  }
};

TEST_F(HeroAnimRangedTest, HoldingFire1WithTheRifleHoldsTheHeroAndKeepsFiring) {
  Armed(WeaponState::Rifle);
  Hold("W");
  Hold("LeftControl");
  int shots = 0;
  float lastTime = 0;
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    // A clip's time only runs back when it starts over, so each drop is counted as a new shot.
    if (Clip("rifle_shoot").time < lastTime) ++shots;  // started over
    lastTime = Clip("rifle_shoot").time;
  }
  EXPECT_LT(Magnitude(Flat(Velocity())), 0.05f);
  EXPECT_GE(shots, 2);
  EXPECT_EQ(anim->actionState, ActionState::ShootRifle);
  Release("LeftControl");
  // W has been held all along, so the hero walks off again once the fire key is up.
  Frames(30);
  EXPECT_GT(Magnitude(Flat(Velocity())), 2);  // the motor's own speeds again
}

TEST_F(HeroAnimRangedTest, ThePistolFiresTheSameWay) {
  Armed(WeaponState::Pistol);
  Hold("W");
  Hold("LeftControl");
  Frames(30);
  EXPECT_LT(Magnitude(Flat(Velocity())), 0.05f);
  EXPECT_EQ(anim->aC, "pistol_shoot");
}

TEST_F(HeroAnimRangedTest, ABowShotIsNotRestartedWhileItPlays) {
  Armed(WeaponState::Bow);
  Tap("LeftControl");
  ASSERT_EQ(anim->actionState, ActionState::ShootBow);
  // With the step inside Tap this makes 16 steps, or 0.32 s, which is past the 0.25 s asked for
  // below.
  Frames(15);
  const float before = Clip("bow_shoot").time;
  ASSERT_GT(before, 0.25f);
  Tap("LeftControl");
  // A restarted clip would be back near 0 here.
  EXPECT_GT(Clip("bow_shoot").time, before);
  Frames(1);
  EXPECT_TRUE(motor->getsSpeed);  // held in place by the speed sender
  EXPECT_FLOAT_EQ(motor->curSpeed, 0);
}

struct Reload {
  WeaponState weapon;
  ActionState action;  // None: R does nothing
  const char* clip;
};

class ReloadTest : public HeroAnimRangedTest, public ::testing::WithParamInterface<Reload> {};

TEST_P(ReloadTest, RReloadsTheFirearms) {
  Armed(GetParam().weapon);
  Tap("R");
  EXPECT_EQ(anim->actionState, GetParam().action);
  // Without a reload the current clip is still the default one.
  EXPECT_EQ(anim->aC, GetParam().clip ? GetParam().clip : "idle");
}

INSTANTIATE_TEST_SUITE_P(Weapons, ReloadTest,
                         ::testing::Values(Reload{WeaponState::Rifle, ActionState::ReloadRifle, "rifle_reload"},
                                           Reload{WeaponState::Pistol, ActionState::ReloadPistol, "pistol_reload"},
                                           Reload{WeaponState::Bow, ActionState::None, nullptr}));

struct Idle {
  WeaponState weapon;
  const char* idle;
  const char* other;
  bool refaded;  // every frame, so the other clip fades out fast
};

class IdleTest : public HeroAnimRangedTest, public ::testing::WithParamInterface<Idle> {};

TEST_P(IdleTest, TheRifleLeavesAPlayingIdleAloneTheBowFadesItInEveryFrame) {
  const Idle& p = GetParam();
  Armed(p.weapon);
  player->Play(p.other);
  // Ten steps are 0.2 s of a 10 s fade, about 2 percent, so the other clip keeps nearly all its
  // weight if the idle is left alone. Its weight falls below 0.7 only if the idle is faded in
  // again with a shorter time.
  player->CrossFade(p.idle, 10);  // both playing; the idle fades in slowly
  Frames(10);
  EXPECT_EQ(Clip(p.other).weight < 0.7f, p.refaded) << Clip(p.other).weight;
}

INSTANTIATE_TEST_SUITE_P(Weapons, IdleTest,
                         ::testing::Values(Idle{WeaponState::Rifle, "rifle_idle2", "rifle_walk", false},
                                           Idle{WeaponState::Pistol, "pistol_idle1", "pistol_walk", false},
                                           Idle{WeaponState::Bow, "bow_idle", "bow_walk", true}));

TEST_F(HeroAnimRangedTest, WalkingWithTheRifleUsesItsClips) {
  Armed(WeaponState::Rifle);
  Glide({0, 0, 3});
  Frames(20);
  EXPECT_EQ(Leading(), "rifle_jogging");
  Glide({0, 0, -1});
  Frames(20);
  EXPECT_EQ(Leading(), "rifle_walk");
  // The rifle's walk clip runs backward at plain speed -1, not at the -1.05 of the unarmed walk.
  EXPECT_FLOAT_EQ(Clip("rifle_walk").speed, -1);
}

}  // namespace
}  // namespace sg
