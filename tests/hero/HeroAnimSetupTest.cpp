/*
 * Tests what the hero sets up when it is created and at its first frame: weapon objects, the
 * paused clock, bones, clip settings and the errors it logs. Tests on the prefab change fields
 * before the first frame, because that is when the start reads them. The clip tests build a hero
 * in code from bare clips instead, so any wrap mode or speed that isn't the default must come from
 * the component. There the checks follow creation directly, and steps are run only to show that a
 * lasting lack is not reported again.
 */
#include <gtest/gtest.h>

#include "hero/HeroAnimFixture.h"

namespace sg {
namespace {

using HeroAnimSetupTest = test::HeroAnimFixture;
using Slot = Ref<SceneObject> HeroAnim::*;

// Pointers to members, so that one loop can read, clear or compare the slots of whichever hero the
// test has.
const Slot allSlots[] = {&HeroAnim::sword_Hand,    &HeroAnim::sword_Holster, &HeroAnim::bow_Hand,
                         &HeroAnim::bow_Holster,   &HeroAnim::bow_Quiver,    &HeroAnim::rifle_Hand,
                         &HeroAnim::rifle_Holster, &HeroAnim::pistol_Hand,   &HeroAnim::pistol_Holster};

TEST_F(HeroAnimSetupTest, TheHeroStartsCleanWithOnlyTheSwordOnItsBody) {
  Frames(1);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
  EXPECT_EQ(world.log.Count(LogLevel::Warning), 0);
  for (Slot slot : allSlots)
    EXPECT_EQ(Weapon(slot).ActiveSelf(), slot == &HeroAnim::sword_Holster) << Weapon(slot).name;
  EXPECT_EQ(anim->weaponState, WeaponState::None);
  EXPECT_FALSE(anim->lastWeapon);
  EXPECT_EQ(anim->aC, "idle");  // the clip player's default clip
  EXPECT_EQ(anim->impactM, "land");
  EXPECT_EQ(anim->hMotor.Get(), motor);
  // Placed on the ground, the hero lands at the first physics step.
  EXPECT_EQ(anim->mainState, MainState::Landing);
}

TEST_F(HeroAnimSetupTest, StartingFromAPausedLevelResumesTime) {
  // The frame still runs at scale 0, and the hero's start sets the clock going again.
  world.time.SetTimeScale(0);
  Frames(1);
  EXPECT_EQ(world.time.TimeScale(), 1);
}

TEST_F(HeroAnimSetupTest, EmptySlotsGetEmptyObjectsAndCountAsAbsent) {
  for (Slot slot : allSlots)
    if (slot != &HeroAnim::sword_Hand && slot != &HeroAnim::sword_Holster) anim->*slot = nullptr;
  Frames(1);
  for (Slot slot : allSlots) {
    ASSERT_TRUE(anim->*slot);
    bool empty = slot != &HeroAnim::sword_Hand && slot != &HeroAnim::sword_Holster;
    EXPECT_EQ(Weapon(slot).name == "emptyObj", empty);
    EXPECT_TRUE(!empty || !Weapon(slot).ActiveSelf());
  }
  Stand();
  // From the sword the cycle falls through the empty bow, rifle and pistol to no weapon.
  anim->weaponState = WeaponState::Sword;
  anim->DoSwitchWeapons();
  // A single press must pass over all the weapons whose slots hold only empty objects, not stop at
  // the first of them.
  Tap("Q");
  Frames(1);
  EXPECT_EQ(anim->weaponState, WeaponState::None);
  EXPECT_FALSE(Weapon(&HeroAnim::sword_Holster).ActiveSelf());
}

TEST_F(HeroAnimSetupTest, ASelectedWeaponIsShownAtStart) {
  anim->weaponState = WeaponState::Sword;
  Frames(1);
  EXPECT_TRUE(Weapon(&HeroAnim::sword_Holster).ActiveSelf());
  // The weapon remembered at start is the object on the body, not the one in the hand.
  EXPECT_EQ(anim->lastWeapon.Get(), anim->sword_Holster.Get());
}

// The prefab carries the skeleton's bones itself, so that the weapons can hang below them; they
// must stay the bones the clips were made for.
TEST_F(HeroAnimSetupTest, ThePrefabsBonesAreTheSkeletons) {
  std::string error;
  const SceneObject* skeleton = world.LoadPrefab("hero_skeleton", &error);
  ASSERT_TRUE(skeleton) << error;
  Transform* root = hero->GetTransform().Find("root");
  ASSERT_TRUE(root);
  int bones = 0;
  skeleton->GetTransform().ForEachDepthFirst([&](Transform& bone) {
    ++bones;
    // Find searches below `root`, so the first part of the path has to go: "root/spine/spine2"
    // becomes "spine/spine2". The skeleton's own root has nothing left after that and is matched
    // with `root` directly.
    std::string path = bone.Owner().Path();  // "root/spine/..." below the skeleton's own root
    Transform* mine = &bone == &skeleton->GetTransform() ? root : root->Find(path.substr(path.find('/') + 1));
    // A failed ASSERT leaves only this call of the lambda, so the remaining bones are still
    // compared.
    ASSERT_TRUE(mine) << path;
    EXPECT_LT(Distance(mine->LocalPosition(), bone.LocalPosition()), 1e-6f) << path;
    EXPECT_LT(Angle(mine->LocalRotation(), bone.LocalRotation()), 1e-3f) << path;
  });
  // Makes sure that the walk really visited the whole skeleton: with no bones found, the
  // comparisons above would pass unnoticed.
  EXPECT_EQ(bones, 17);
  EXPECT_EQ(anim->rootBone.Get(), root);
  EXPECT_EQ(anim->head->Owner().Path(), "Hero/root/spine/spine2/neck/head");
  EXPECT_EQ(Weapon(&HeroAnim::sword_Hand).GetTransform().Parent()->Owner().name, "hand_R");
  EXPECT_EQ(Weapon(&HeroAnim::bow_Hand).GetTransform().Parent()->Owner().name, "hand_L");
}

TEST(HeroAnimClipSetupTest, CreationSetsWrapModesAndTurnSpeedsByName) {
  World world;
  // No step is run before the checks, so the settings must be made as the component is added.
  HeroAnim& anim = test::HeroFromClips(world);
  ClipPlayer& player = *anim.GetComponent<ClipPlayer>();
  struct Expect {
    const char* clip;
    WrapMode wrap;
    float speed;
  };
  const Expect expected[] = {
      {"idle", WrapMode::Loop, 1},
      {"turn_L", WrapMode::Loop, 1.1f},
      {"sneak_turn_R", WrapMode::Loop, 1.1f},
      {"land", WrapMode::ClampForever, 1},
      {"sword_slash2.5", WrapMode::ClampForever, 1},
      {"roll", WrapMode::Once, 1},
      {"stand_up_back", WrapMode::Once, 1},
      {"rifle_shoot", WrapMode::Default, 1},  // played as its asset says
  };
  for (const Expect& e : expected) {
    EXPECT_EQ(player.State(e.clip)->wrapMode, e.wrap) << e.clip;
    EXPECT_FLOAT_EQ(player.State(e.clip)->speed, e.speed) << e.clip;
  }
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

TEST(HeroAnimClipSetupTest, MissingClipsAreNamedOnceAtCreationAndPlayNothing) {
  World world;
  HeroAnim& anim = test::HeroFromClips(world, {"fall", "sword_slash3", "pistol_walk"});
  // Three clips are missing but only one entry is logged, naming all of them together with the
  // object.
  ASSERT_EQ(world.log.Count(LogLevel::Error), 1);
  const std::string& error = world.log.Entries().back().text;
  EXPECT_NE(error.find("CodeHero"), std::string::npos) << error;
  EXPECT_NE(error.find("3 of the hero's clips: \"fall\", \"sword_slash3\", \"pistol_walk\""), std::string::npos)
      << error;
  // In the air the hero wants "fall", every frame: nothing plays and nothing more is said.
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  EXPECT_EQ(anim.mainState, HeroAnim::MainState::Falling);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
  EXPECT_EQ(world.log.Count(LogLevel::Warning), 0);
}

TEST(HeroAnimClipSetupTest, WithoutAClipPlayerTheHeroSaysSoAndCarriesOn) {
  World world;
  SceneObject& o = world.CreateObject("Bare");
  HeroAnim& anim = *o.AddComponent<HeroAnim>();
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "HeroAnim on 'Bare': the object has no ClipPlayer"));
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  // Both calls must go through without a clip player, and so must the steps after them.
  anim.atttack();
  anim.vytahnoutMec();
  for (int i = 0; i < 5; ++i) world.Step(0.02f);
  EXPECT_EQ(anim.aC, "");
}

}  // namespace
}  // namespace sg
