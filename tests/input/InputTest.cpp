/*
 * Drives the input layer without a world: events are fed in by hand, BeginFrame turns them into
 * one frame's state, and the getters read that state. The order matters throughout, because what
 * is fed after a BeginFrame shows only after the next one. Keyboard axes also depend on the time
 * step passed in, while presses, releases and pointer deltas last a single frame. Keys, sticks,
 * touches and virtual controls are covered separately first, then the rules for combining them.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sg {
namespace {

// Frames of a keyboard axis: which keys go down or up before the frame, and the value it reads.
struct AxisFrame {
  std::vector<std::string> press, release;
  float value;
};

// Presses go in before releases, so a key listed in both would end the frame up.
void Feed(Input& input, const AxisFrame& f) {
  for (const auto& k : f.press) input.PressKey(k);
  for (const auto& k : f.release) input.ReleaseKey(k);
}

TEST(InputTest, KeyboardAxisRampsFallsBackAndSnapsThroughZeroWhenReversed) {
  const float dt = 0.1f;  // sensitivity and gravity 3: 0.3 a frame
  const std::vector<AxisFrame> frames = {
      {{"D"}, {}, 0.3f},      {{}, {}, 0.6f}, {{}, {}, 0.9f}, {{}, {}, 1.0f},  // ramps up and holds at 1
      {{}, {"D"}, 0.7f},      {{}, {}, 0.4f},                                  // falls back without input
      {{"A"}, {}, -0.3f},                                                      // reversed: from zero at once
      {{"D"}, {}, 0.0f},                                                       // both held: raw 0, falls back
      {{}, {"A", "D"}, 0.0f},
  };
  // One Input runs through the whole table, as each value builds on the previous frame's. The
  // reversal shows why: from 0.4, pressing A gives 0 - 0.3 = -0.3, where a plain ramp would give
  // 0.1. With D added the raw value is 0 and -0.3 falls back to 0.
  Input input;
  for (size_t i = 0; i < frames.size(); ++i) {
    Feed(input, frames[i]);
    input.BeginFrame(dt);
    EXPECT_NEAR(input.GetAxis("Horizontal"), frames[i].value, 1e-5f) << "frame " << i;
  }
}

// Arrow and letter keys feed the same axes, and opposed keys cancel to 0. The short 0.01 step
// shows that raw values skip the ramp, which would only have reached 0.03.
TEST(InputTest, RawAxesAreMinusOneZeroOrOne) {
  struct Case {
    std::vector<std::string> held;
    float horizontal, vertical;
  };
  const std::vector<Case> cases = {
      {{}, 0, 0},          {{"W"}, 0, 1},          {{"S"}, 0, -1},
      {{"A"}, -1, 0},      {{"RightArrow"}, 1, 0}, {{"UpArrow", "S"}, 0, 0},
      {{"A", "W"}, -1, 1},
  };
  for (const Case& c : cases) {
    Input input;
    for (const auto& k : c.held) input.PressKey(k);
    input.BeginFrame(0.01f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical);
  }
}

// The larger magnitude wins, whatever its sign: -0.5 beats the keyboard's 0.3, then loses to 0.3 +
// 3 * 0.2 = 0.9.
TEST(InputTest, AStickValueOverridesTheKeyboardWhenLarger) {
  Input input;
  input.SetAxis("Vertical", -0.5f);
  input.PressKey("W");
  input.BeginFrame(0.1f);  // keyboard at 0.3
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.5f);
  input.BeginFrame(0.2f);  // keyboard at 0.9
  EXPECT_NEAR(input.GetAxis("Vertical"), 0.9f, 1e-5f);
  input.ReleaseKey("W");
  // A full second lets the keyboard fall from 0.9 to 0, leaving the stick alone. Its value
  // persists across frames until cleared, and its raw reading is the sign, -1, not -0.5.
  input.BeginFrame(1.0f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), -1.0f);
  input.ClearAxis("Vertical");
  input.BeginFrame(0.1f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
}

TEST(InputTest, MouseAxesArePointerDeltasTimesATenthForOneFrame) {
  Input input;
  // Deltas within a frame add up: (10 + 5) * 0.1 = 1.5 across and -4 * 0.1 = -0.4 down.
  input.AddPointerDelta(10, -4);
  input.AddPointerDelta(5, 0);
  input.AddScroll(2);
  input.BeginFrame(0.02f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -0.4f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.2f);
  // Nothing new was fed, so the deltas drop to 0 instead of holding like a stick value.
  input.BeginFrame(0.02f);
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(input.GetAxis("No Such Axis"), 0.0f);
}

TEST(InputTest, ButtonsReadTheirKeysHeldPressedAndReleased) {
  struct Case {
    const char* button;
    const char* key;
  };
  const std::vector<Case> cases = {
      {"Fire1", "LeftControl"}, {"Fire1", "Mouse0"}, {"Fire2", "LeftAlt"}, {"Fire2", "Mouse1"}, {"Jump", "Space"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " by " + c.key);
    // A new Input per case, so that Fire1 can't still be held by the previous case's key.
    Input input;
    input.PressKey(c.key);
    input.BeginFrame(0.02f);
    EXPECT_TRUE(input.GetButton(c.button));
    EXPECT_TRUE(input.GetButtonDown(c.button));
    input.BeginFrame(0.02f);
    EXPECT_TRUE(input.GetButton(c.button));
    EXPECT_FALSE(input.GetButtonDown(c.button));
    input.ReleaseKey(c.key);
    input.BeginFrame(0.02f);
    EXPECT_FALSE(input.GetButton(c.button));
    EXPECT_TRUE(input.GetButtonUp(c.button));
    input.BeginFrame(0.02f);
    EXPECT_FALSE(input.GetButtonUp(c.button));
  }
  Input input;
  input.PressKey("Space");
  input.BeginFrame(0.02f);
  EXPECT_FALSE(input.GetButton("Fire1"));
  EXPECT_FALSE(input.GetButton("NoSuchButton"));
}

// The press and release edges are kept even though the key is up again by the time the frame
// begins. Held state and axes use only that final state, so a quick tap gives an edge but no
// movement.
TEST(InputTest, AKeyPressedAndReleasedBetweenFramesIsSeenGoingDownAndUp) {
  Input input;
  input.PressKey("W");
  input.ReleaseKey("W");
  input.BeginFrame(0.02f);
  EXPECT_TRUE(input.GetKeyDown("W"));
  EXPECT_TRUE(input.GetKeyUp("W"));
  EXPECT_FALSE(input.GetKey("W"));
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

TEST(InputTest, UnknownKeyNamesAreRefusedAndReadAsUp) {
  Input input;
  EXPECT_EQ(Input::KeyCode("Hyper"), -1);
  // The refused press leaves no state behind, so reading the same unknown name later simply gives
  // false.
  EXPECT_FALSE(input.PressKey("Hyper"));
  input.BeginFrame(0.02f);
  EXPECT_FALSE(input.GetKey("Hyper"));
  EXPECT_FALSE(input.GetKeyDown("Hyper"));
  for (const char* name : {"A", "Z", "0", "9", "Space", "LeftShift", "Escape", "F12", "Mouse2"})
    EXPECT_GE(Input::KeyCode(name), 0) << name;
}

TEST(InputTest, TouchesBeginStayMoveEndAndGo) {
  Input input;
  input.AddTouch({3, {100, 50}, TouchPhase::Began});
  input.BeginFrame(0.02f);
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);

  // A finger that sends no event stays in the list at its last position and turns Stationary.
  input.BeginFrame(0.02f);
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(input.Touches()[0].position, Vector2(100, 50));

  input.AddTouch({3, {120, 60}, TouchPhase::Moved});
  input.AddTouch({4, {900, 50}, TouchPhase::Began});
  input.BeginFrame(0.02f);
  ASSERT_EQ(input.Touches().size(), 2u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.Touches()[0].position, Vector2(120, 60));
  // The new finger is appended, so finger 3 keeps index 0 while both are down.
  EXPECT_EQ(input.Touches()[1].fingerId, 4);

  input.AddTouch({3, {120, 60}, TouchPhase::Ended});
  input.AddTouch({4, {900, 50}, TouchPhase::Canceled});
  input.BeginFrame(0.02f);
  // Ended and canceled touches are still listed for one frame, so that readers can see them
  // finish.
  ASSERT_EQ(input.Touches().size(), 2u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Canceled);

  input.BeginFrame(0.02f);
  EXPECT_TRUE(input.Touches().empty());
}

// One finger's events are spread over frames so that no phase is lost. The move merges into the
// first frame, which reports Began at (12, 10). Ended waits for the second frame, the new Began
// for the third, and with nothing left the fourth reads Stationary.
TEST(InputTest, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
  Input input;
  input.AddTouch({1, {10, 10}, TouchPhase::Began});
  input.AddTouch({1, {12, 10}, TouchPhase::Moved});
  input.AddTouch({1, {12, 10}, TouchPhase::Ended});
  input.AddTouch({1, {50, 50}, TouchPhase::Began});  // the same finger down again
  std::vector<TouchPhase> seen;
  for (int i = 0; i < 4; ++i) {
    input.BeginFrame(0.02f);
    ASSERT_EQ(input.Touches().size(), 1u) << "frame " << i;
    seen.push_back(input.Touches()[0].phase);
    if (i == 0) {
      EXPECT_EQ(input.Touches()[0].position, Vector2(12, 10));
    }
  }
  EXPECT_EQ(seen,
            (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Stationary}));
  EXPECT_EQ(input.Touches()[0].position, Vector2(50, 50));
}

TEST(InputTest, VirtualButtonsShowFromTheNextFrameAndTheLastWriteHolds) {
  Input input;
  input.SetVirtualButton("Pad1 Right", true);
  EXPECT_FALSE(input.GetVirtualButton("Pad1 Right"));  // fed, not yet this frame's
  input.BeginFrame(0.02f);
  EXPECT_TRUE(input.GetVirtualButton("Pad1 Right"));
  // Two writes before one frame: only the last counts, so the brief release isn't seen.
  input.SetVirtualButton("Pad1 Right", false);
  input.SetVirtualButton("Pad1 Right", true);
  input.BeginFrame(0.02f);
  EXPECT_TRUE(input.GetVirtualButton("Pad1 Right"));
  input.SetVirtualButton("Pad1 Right", false);
  input.BeginFrame(0.02f);
  EXPECT_FALSE(input.GetVirtualButton("Pad1 Right"));
  EXPECT_FALSE(input.GetVirtualButton("Never Written"));
}

// Holding both gives 1 rather than cancelling to 0 as the keyboard axes do.
TEST(InputTest, AVirtualAxisIsItsButtonsPositiveFirst) {
  struct Case {
    const char* name;
    bool positive, negative;
    float value;
  };
  const std::vector<Case> cases = {{"neither", false, false, 0},
                                   {"positive", true, false, 1},
                                   {"negative", false, true, -1},
                                   {"both", true, true, 1}};
  for (const Case& c : cases) {
    Input input;
    input.SetVirtualButton("Right", c.positive);
    input.SetVirtualButton("Left", c.negative);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.GetVirtualAxis("Right", "Left"), c.value) << c.name;
  }
}

// The pad's value is -1 throughout, so a result of -1 means the axis was ignored. The dead zone
// applies to the magnitude, which lets -0.3 through, and exactly 0.005 still counts as inside.
TEST(InputTest, AnAxisBeyondTheDeadZoneOverridesAPad) {
  struct Case {
    const char* name;
    float stick;
    float value;
  };
  const std::vector<Case> cases = {
      {"at rest", 0, -1}, {"at the dead zone", 0.005f, -1}, {"just beyond", 0.006f, 0.006f}, {"backward", -0.3f, -0.3f},
      {"full", 1, 1},
  };
  for (const Case& c : cases) {
    Input input;
    input.SetAxis("Horizontal", c.stick);
    input.BeginFrame(0.02f);
    EXPECT_EQ(input.AxisOverPad("Horizontal", -1), c.value) << c.name;
  }
}

TEST(InputTest, AnOverlayThatTakesTheInputLeavesTheVirtualControls) {
  Input input;
  input.SetVirtualButton("Pull", true);
  input.PressKey("E");
  // Taken before the frame begins, the key reads as up although it was pressed and not released.
  input.Take(true);
  input.BeginFrame(0.02f);
  EXPECT_FALSE(input.GetKey("E"));
  EXPECT_TRUE(input.GetVirtualButton("Pull"));  // the canvas lets go of its buttons itself
}

}  // namespace
}  // namespace sg
