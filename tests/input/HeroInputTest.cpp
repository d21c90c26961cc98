// The hero's input record: the HUD's pads and pull button reach it through the input layer's
// virtual controls, keys and axes beside them, each value as the hero's rules name it.
#include "hero/HeroInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/hud/guiskript.h"
#include "platform/core/World.h"

namespace sg {
namespace {

// A world with the HUD from its prefab, one frame in.
struct HudWorld {
  // Uses EXPECT because a gtest ASSERT returns from its function, which a constructor doesn't
  // permit. A prefab that fails to load therefore leaves hud null with the failure recorded, and
  // the tests must check hud before using it.
  HudWorld() {
    std::string error;
    const SceneObject* prefab = world.LoadPrefab("hud", &error);
    EXPECT_NE(nullptr, prefab) << error;
    if (prefab) hudObject = world.Instantiate(*prefab);
    hud = hudObject ? hudObject->GetComponent<guiskript>() : nullptr;
    EXPECT_NE(nullptr, hud);
    Frame();
  }
  void Frame() { world.Step(frameTime); }
  const HeroInput& Record() { return HeroInput::Of(world); }

  static constexpr float frameTime = 0.02f;
  World world{WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false}};
  SceneObject* hudObject = nullptr;
  guiskript* hud = nullptr;
};

// Each case feeds the HUD or the raw input, runs one frame, then checks the record built from
// both. Where a pad and an axis drive the same value, the axis wins only once it is beyond the
// dead zone.
TEST(HeroInputTest, PadsKeysAndSticksGiveTheValuesTheHeroReads) {
  struct Case {
    const char* name;
    std::function<void(guiskript&, Input&)> feed;  // before the frame
    std::function<void(const HeroInput&)> check;
  };
  const std::vector<Case> cases = {
      {"pad 1 forward moves", [](guiskript& h, Input&) { h.forward(); },
       [](const HeroInput& r) {
         EXPECT_EQ(r.moveVertical, 1);
         EXPECT_EQ(r.moveHorizontal, 0);
         EXPECT_EQ(r.turn, 0);
         EXPECT_EQ(r.pitch, 0);
       }},
      {"pad 1 left", [](guiskript& h, Input&) { h.left(); },
       [](const HeroInput& r) { EXPECT_EQ(r.moveHorizontal, -1); }},
      {"pad 1 right wins over left",
       [](guiskript& h, Input&) {
         // Left and right are separate controls, so both are held here. The result is 1, not the 0
         // that opposed keys would give.
         h.left();
         h.right();
       },
       [](const HeroInput& r) { EXPECT_EQ(r.moveHorizontal, 1); }},
      {"pad 1 backward and forward",
       [](guiskript& h, Input&) {
         h.backward();
         h.forward();
       },
       [](const HeroInput& r) { EXPECT_EQ(r.moveVertical, 1); }},
      {"pad 2 turns", [](guiskript& h, Input&) { h.RRleft(); },
       [](const HeroInput& r) {
         EXPECT_EQ(r.turn, -1);
         EXPECT_EQ(r.moveHorizontal, 0);
       }},
      {"pad 2 pitches", [](guiskript& h, Input&) { h.RRbackward(); },
       [](const HeroInput& r) {
         EXPECT_EQ(r.pitch, -1);
         EXPECT_EQ(r.moveVertical, 0);
       }},
      {"a stick within the dead zone leaves the pad",
       [](guiskript& h, Input& in) {
         h.backward();
         // The limit itself still belongs to the dead zone: the comparison has to be strict for
         // the pad's -1 to survive.
         in.SetAxis("Vertical", Input::padDeadZone);
       },
       [](const HeroInput& r) { EXPECT_EQ(r.moveVertical, -1); }},
      {"a stick beyond it overrides the pad",
       [](guiskript& h, Input& in) {
         h.backward();
         // Just past the dead zone the stick replaces the pad outright. The small value arrives
         // unscaled and isn't added to the pad's -1.
         in.SetAxis("Vertical", 0.006f);
       },
       [](const HeroInput& r) { EXPECT_EQ(r.moveVertical, 0.006f); }},
      {"D overrides pad 2's turn",
       [](guiskript& h, Input& in) {
         h.RRleft();
         in.PressKey("D");
       },
       [](const HeroInput& r) {
         // A key ramps its axis, so one frame gives sensitivity times frame time: 3 * 0.02 = 0.06.
         // That is already beyond the dead zone and replaces the pad's -1, and the same axis moves
         // the hero sideways too.
         EXPECT_EQ(r.turn, Input::axisSensitivity * HudWorld::frameTime);
         EXPECT_EQ(r.moveHorizontal, Input::axisSensitivity * HudWorld::frameTime);
       }},
      {"W leaves pad 2's pitch",
       [](guiskript& h, Input& in) {
         h.RRforward();
         in.PressKey("W");
       },
       [](const HeroInput& r) {
         // W drives movement but not pitch, so the pad's 1 stands. The raw value is 1 at once,
         // without the ramp.
         EXPECT_EQ(r.pitch, 1);
         EXPECT_EQ(r.verticalRaw, 1);
         EXPECT_TRUE(r.down.w);
       }},
      {"the mouse overrides pad 2's pitch",
       [](guiskript& h, Input& in) {
         h.RRforward();
         in.SetAxis("Mouse Y", 0.25f);
       },
       [](const HeroInput& r) {
         EXPECT_EQ(r.pitch, 0.25f);
         EXPECT_EQ(r.mouseY, 0.25f);
       }},
      {"the pull button", [](guiskript& h, Input&) { h.pull(); },
       [](const HeroInput& r) {
         // The button and the key E stay apart in the record; code that accepts either has to read
         // both fields.
         EXPECT_TRUE(r.pull);
         EXPECT_FALSE(r.eHeld);
         EXPECT_FALSE(r.down.e);
       }},
      {"the key E", [](guiskript&, Input& in) { in.PressKey("E"); },
       [](const HeroInput& r) {
         EXPECT_FALSE(r.pull);
         EXPECT_TRUE(r.eHeld);
         EXPECT_TRUE(r.down.e);
       }},
      {"left Shift", [](guiskript&, Input& in) { in.PressKey("LeftShift"); },
       [](const HeroInput& r) {
         EXPECT_TRUE(r.shiftHeld);
         EXPECT_TRUE(r.down.leftShift);
       }},
      {"the jump control holds Jump", [](guiskript& h, Input&) { h.jump(); },
       [](const HeroInput& r) { EXPECT_TRUE(r.jumpHeld); }},
      {"Fire1 and the camera keys",
       [](guiskript&, Input& in) {
         in.PressKey("Mouse0");
         in.PressKey("2");
       },
       [](const HeroInput& r) {
         EXPECT_TRUE(r.fire1Held);
         EXPECT_TRUE(r.down.two);
         EXPECT_FALSE(r.down.one);
       }},
  };
  for (const Case& c : cases) {
    // A new world per case, since a pad stays held until its release is called and would leak into
    // the next case.
    HudWorld w;
    if (!w.hud) return;
    c.feed(*w.hud, w.world.input);
    w.Frame();
    // The checks run inside lambdas that don't know their case, so the trace puts its name on a
    // failure.
    SCOPED_TRACE(c.name);
    c.check(w.Record());
  }
}

TEST(HeroInputTest, APadPressedDuringAFrameShowsFromTheNextOne) {
  HudWorld w;
  if (!w.hud) return;
  w.hud->forward();
  w.Frame();
  EXPECT_EQ(w.Record().moveVertical, 1);
  w.hud->forward2();  // as the canvas calls it in the per-frame pass
  // The release is written, but the record still shows the value taken at the start of the frame,
  // so readers within one frame agree.
  EXPECT_EQ(w.Record().moveVertical, 1);
  w.Frame();
  EXPECT_EQ(w.Record().moveVertical, 0);
}

TEST(HeroInputTest, AHudThatGoesLetsGoOfItsControls) {
  HudWorld w;
  if (!w.hud) return;
  w.hud->forward();
  w.hud->RRright();
  w.hud->pull();
  w.Frame();
  // Proves the controls did reach the record; otherwise the released values below would hold even
  // if nothing had been pressed.
  ASSERT_TRUE(w.Record().pull);
  w.world.Destroy(w.hudObject);
  w.Frame();  // gone at the end of this frame
  // The controls are let go as the HUD is destroyed, and a virtual control's new state shows only
  // from the following frame, hence a second step.
  w.Frame();
  EXPECT_EQ(w.Record().moveVertical, 0);
  EXPECT_EQ(w.Record().turn, 0);
  EXPECT_FALSE(w.Record().pull);
}

}  // namespace
}  // namespace sg
