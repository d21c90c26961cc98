/*
 * Loads the "hud" prefab into a fresh world for each test and screen size, presses it with made-up
 * touches, and checks layout, controls, pause and clock. The fixture points the sword and attack
 * buttons at a counting component, then steps one frame. Finger finds an object's centre, queues a
 * touch there and steps one frame, so the checks that follow read what the HUD made of it. Each
 * test stops at once when the prefab gave no HUD.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/hud/guiskript.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"

namespace sg {

// Takes the sword and attack controls' presses in place of the hero's animation.
class HeroAnimStandIn : public Behaviour {
 public:
  int draws = 0, attacks = 0;
  void vytahnoutMec() { ++draws; }
  void atttack() { ++attacks; }
};

// The fixture replaces only a button's target; the method it calls still comes from the prefab, so
// these names have to match the ones there.
SG_COMPONENT(HeroAnimStandIn, Behaviour) {
  t.Method("vytahnoutMec", &HeroAnimStandIn::vytahnoutMec);
  t.Method("atttack", &HeroAnimStandIn::atttack);
}

namespace {

// The HUD prefab as the levels use it, pressed by fingers at its buttons' places.
class GuiskriptHudTest : public ::testing::TestWithParam<Vector2> {
 protected:
  GuiskriptHudTest() : world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false}) {
    world.input.SetScreenSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    std::string error;
    // A constructor cannot hold a fatal assertion, so a failed load is noted here and leaves hud
    // null for each test's ASSERT_TRUE to catch.
    const SceneObject* prefab = world.LoadPrefab("hud", &error);
    EXPECT_TRUE(prefab) << error;
    if (prefab) hud = world.Instantiate(*prefab)->GetComponent<guiskript>();
    hero = world.CreateObject("Hero").AddComponent<HeroAnimStandIn>();
    for (const char* path : {"HUD/Buttons/Sword", "HUD/Buttons/Attack"})
      if (SceneObject* button = world.FindByPath(path)) button->GetComponent<UIButton>()->target = hero;
    world.Step(0.02f);
  }

  // Looks the rectangle up at call time, so it follows the current layout. A missing path fails
  // the test but carries on with an empty rectangle in place of a crash.
  Vector2 CentreOf(const std::string& path) {
    SceneObject* o = world.FindByPath(path);
    EXPECT_TRUE(o) << path;
    Rect r = o ? o->GetComponent<UIRect>()->ScreenRect() : Rect{};
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Finger(int id, const std::string& path, TouchPhase phase) {
    world.input.AddTouch({id, CentreOf(path), phase});
    world.Step(0.02f);
  }
  // Finger 9 is used for taps alone, so a tap does not disturb a thumb held under another id.
  void Tap(const std::string& path) {
    Finger(9, path, TouchPhase::Began);
    Finger(9, path, TouchPhase::Ended);
  }
  bool Active(const std::string& path) { return world.FindByPath(path)->ActiveInHierarchy(); }

  World world;
  guiskript* hud = nullptr;
  HeroAnimStandIn* hero = nullptr;
};

TEST_P(GuiskriptHudTest, EveryControlIsOnScreenThumbSizedAndClearOfTheOthers) {
  ASSERT_TRUE(hud);
  const Vector2 screen = GetParam();
  // About 9 mm when the short side is a phone's 65 mm.
  const float thumb = std::min(screen.x, screen.y) * 9 / 65;
  std::vector<std::pair<std::string, Rect>> controls;
  for (UIButton* b : world.FindByPath("HUD")->GetComponentsInChildren<UIButton>())
    if (b->Owner().ActiveInHierarchy())
      controls.emplace_back(b->Owner().Path(), b->GetComponent<UIRect>()->ScreenRect());
  // Guards the loops below, which would pass on an empty list.
  ASSERT_GE(controls.size(), 12u);
  for (size_t i = 0; i < controls.size(); ++i) {
    const auto& [name, r] = controls[i];
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y) << name;
    // On 1280 x 720 the short side gives 720 * 9 / 65, about 99.7 pixels; width and height must
    // both reach it.
    EXPECT_GE(std::min(r.width, r.height), thumb) << name;
    // j stays below i, so each pair is compared once: 12 controls make 66 pairs.
    for (size_t j = 0; j < i; ++j) {
      const Rect& o = controls[j].second;
      // Being apart on one axis is enough, and shared edges pass: a control ending at x = 100
      // clears one starting at 100.
      bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height || o.y >= r.y + r.height;
      EXPECT_TRUE(apart) << name << " overlaps " << controls[j].first;
    }
  }
}

TEST_P(GuiskriptHudTest, TheJumpSwordAndAttackControlsReachTheHeroAndHideWhilePaused) {
  ASSERT_TRUE(hud);
  Finger(4, "HUD/Buttons/Jump", TouchPhase::Began);
  world.Step(0.02f);  // a press is seen from the next frame on
  EXPECT_TRUE(world.input.GetButtonDown("Jump"));
  world.Step(0.02f);
  EXPECT_TRUE(world.input.GetButton("Jump") && !world.input.GetButtonDown("Jump"));
  Finger(4, "HUD/Buttons/Jump", TouchPhase::Ended);
  world.Step(0.02f);
  EXPECT_FALSE(world.input.GetButton("Jump"));

  Tap("HUD/Buttons/Sword");
  Tap("HUD/Buttons/Attack");
  EXPECT_EQ(hero->draws, 1);
  EXPECT_EQ(hero->attacks, 1);
  Tap("HUD/Buttons/Pause");
  EXPECT_FALSE(Active("HUD/Buttons/Sword") || Active("HUD/Buttons/Attack") || Active("HUD/Buttons/Jump"));
}

TEST_P(GuiskriptHudTest, BothPadsWorkAtOnce) {
  ASSERT_TRUE(hud);
  Finger(0, "HUD/Pad1/Forward", TouchPhase::Began);
  Finger(1, "HUD/Pad2/Right", TouchPhase::Began);
  EXPECT_EQ(hud->InputGetAxis("Vertical"), 1);
  EXPECT_EQ(hud->InputGetAxis2("Horizontal"), 1);
  Finger(0, "HUD/Pad1/Forward", TouchPhase::Ended);
  EXPECT_EQ(hud->InputGetAxis("Vertical"), 0);
  EXPECT_EQ(hud->InputGetAxis2("Horizontal"), 1);

  // Finger 2 comes down on Left with no Ended for Backward, so the second Began has to release the
  // first button.
  for (const char* path : {"HUD/Pad1/Backward", "HUD/Pad1/Left"}) Finger(2, path, TouchPhase::Began);
  EXPECT_EQ(hud->axisV, 0);  // the finger that came down again let go of Backward
  EXPECT_EQ(hud->axisH, -1);
  Finger(3, "HUD/Buttons/Pull", TouchPhase::Began);
  EXPECT_TRUE(hud->key("E"));
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

// The button under the thumb is the one held: sliding from forward onto right runs right, not
// on into the gap; a thumb that slides off the pad lets go.
TEST_P(GuiskriptHudTest, AThumbThatSlidesHoldsTheButtonUnderIt) {
  ASSERT_TRUE(hud);
  Finger(0, "HUD/Pad1/Forward", TouchPhase::Began);
  EXPECT_TRUE(hud->forwardB);
  Finger(0, "HUD/Pad1/Right", TouchPhase::Moved);
  EXPECT_FALSE(hud->forwardB);
  EXPECT_TRUE(hud->rightB);
  EXPECT_EQ(hud->InputGetAxis("Horizontal"), 1);
  EXPECT_EQ(hud->InputGetAxis("Vertical"), 0);
  Vector2 off = CentreOf("HUD/Pad1");  // the pad's middle, between its buttons
  world.input.AddTouch({0, off, TouchPhase::Moved});
  world.Step(0.02f);
  EXPECT_FALSE(hud->rightB || hud->forwardB || hud->leftB || hud->backwardB);
  // Back onto a button it holds that one; lifting there lets go.
  Finger(0, "HUD/Pad1/Left", TouchPhase::Moved);
  EXPECT_TRUE(hud->leftB);
  Finger(0, "HUD/Pad1/Left", TouchPhase::Ended);
  EXPECT_FALSE(hud->leftB);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

TEST_P(GuiskriptHudTest, ThePauseButtonSwapsTheControlsForThePauseMenuAndResumeSwapsBack) {
  ASSERT_TRUE(hud);
  Finger(0, "HUD/Pad1/Forward", TouchPhase::Began);
  Tap("HUD/Buttons/Pause");
  EXPECT_EQ(world.time.TimeScale(), 0);
  EXPECT_FALSE(Active("HUD/Pad1") || Active("HUD/Pad2") || Active("HUD/Buttons"));
  EXPECT_TRUE(Active("HUD/PauseMenu"));
  EXPECT_FALSE(hud->forwardB);  // hiding the pad let go of it

  // Touches must still be handled at time scale 0, or the menu could not be left.
  Tap("HUD/PauseMenu/Resume");
  EXPECT_EQ(world.time.TimeScale(), 1);
  EXPECT_TRUE(Active("HUD/Pad1") && Active("HUD/Buttons"));
  EXPECT_FALSE(Active("HUD/PauseMenu"));
  // Finger 0 was never lifted, yet showing the pad again does not press Forward.
  EXPECT_FALSE(hud->forwardB);
}

TEST_P(GuiskriptHudTest, TheClockLabelShowsTheCountedTime) {
  ASSERT_TRUE(hud);
  // With the fixture's own frame this makes 61 * 0.02 = 1.22 s of game time: past the first tick,
  // short of the second.
  for (int i = 0; i < 60; ++i) world.Step(0.02f);
  EXPECT_EQ(world.FindByPath("HUD/Clock")->GetComponent<UILabel>()->text, "0:01");
}

// Each test runs once per size: 16:9 and 20:9 screens, and an upright one where the width is the
// short side.
INSTANTIATE_TEST_SUITE_P(Screens, GuiskriptHudTest,
                         ::testing::Values(Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2400, 1080},
                                           Vector2{1600, 720}, Vector2{720, 1280}));

}  // namespace
}  // namespace sg
