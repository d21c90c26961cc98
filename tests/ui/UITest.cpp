/*
 * Runs canvas buttons, rectangles and labels inside a real World and checks them from the outside.
 * The UITest fixture builds a canvas and a CallRecorder; buttons call the recorder by method name,
 * and the tests compare the names it wrote down. Touches are handed to world.input and take effect
 * when Frame steps the world, so a button test goes touch, frame, look at the calls. TakeCalls
 * empties the recorder, so an expectation covers what happened since the list was last taken. The
 * label test needs no canvas and stands on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"

namespace sg {

// Writes down the calls that buttons make on it.
class CallRecorder : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Down() { calls.push_back("Down"); }
  void Up() { calls.push_back("Up"); }
  // A null reference is written as "nothing", so a call with an empty argument can still be told
  // from no call at all.
  void Take(Ref<SceneObject> o) { calls.push_back("Take " + (o ? o->name : std::string("nothing"))); }
};

// Buttons hold their methods as strings, and these registrations are what the strings are matched
// against. A name that is not registered is reported as missing, as "Dwon" is in the broken
// bindings test.
SG_COMPONENT(CallRecorder, Behaviour) {
  t.Method("Down", &CallRecorder::Down);
  t.Method("Up", &CallRecorder::Up);
  t.Method("Take", &CallRecorder::Take);
}

namespace {

// GoogleTest builds a new fixture for each test, so objects, fingers and recorded calls do not
// carry over. The raw pointers are borrowed from world, which holds the objects.
class UITest : public ::testing::Test {
 protected:
  UITest() {
    // This is the size at which the canvas scale is 1, so button rectangles and touch points can
    // be written in the same numbers.
    world.input.SetScreenSize(1280, 720);
    canvasObject = &world.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<UICanvas>();
    recorder = world.CreateObject("Receiver").AddComponent<CallRecorder>();
  }

  // Makes a button that calls Down and Up on the recorder, under the canvas unless a parent is
  // given. Tests change the bindings on the returned pointer before the first Frame, because
  // bindings are checked when the button starts.
  UIButton* AddButton(const std::string& name, Rect r, Transform* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent ? parent : &canvasObject->GetTransform());
    UIRect* rect = o.AddComponent<UIRect>();
    // With anchor and pivot both at zero the position is the rectangle's own low corner, so r is
    // also the screen rectangle.
    rect->anchor = {0, 0};
    rect->pivot = {0, 0};
    rect->position = {r.x, r.y};
    rect->size = {r.width, r.height};
    UIButton* b = o.AddComponent<UIButton>();
    b->target = recorder;
    b->onPress = "Down";
    b->onRelease = "Up";
    return b;
  }

  void Touch(int finger, Vector2 at, TouchPhase phase) { world.input.AddTouch({finger, at, phase}); }
  // Steps by 0.02 s. The sound test counts on this length.
  void Frame() { world.Step(0.02f); }
  // Hands over the list and leaves an empty one behind, so a later check does not see the same
  // calls again.
  std::vector<std::string> TakeCalls() { return std::exchange(recorder->calls, {}); }

  World world;
  SceneObject* canvasObject;
  UICanvas* canvas;
  CallRecorder* recorder;
};

using Names = std::vector<std::string>;

TEST_F(UITest, RectanglesFollowAnchorPivotAndTheCanvasScale) {
  struct Case {
    int screenW, screenH;
    Vector2 anchor, pivot, position, size;
    Rect expected;
  };
  // The low corner is anchor times screen, plus scaled position, minus pivot times scaled size.
  // Second row: 1280 - 10 - 100 = 1170 and 720 - 10 - 50 = 660. Fourth row, at scale 2: 2560 - 20
  // - 200 = 2340.
  const std::vector<Case> cases = {
      {1280, 720, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {1280, 720, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50}},
      {1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {2560, 1440, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {2340, 20, 200, 100}},  // twice the reference
      {720, 1280, {0, 1}, {0, 1}, {0, 0}, {100, 50}, {0, 1230, 100, 50}},        // portrait: the short sides match
  };
  SceneObject& o = world.CreateObject("Widget", &canvasObject->GetTransform());
  UIRect* rect = o.AddComponent<UIRect>();
  for (const Case& c : cases) {
    // One rectangle serves all cases and no frame is stepped between them, so ScreenRect has to
    // follow the new values at once.
    world.input.SetScreenSize(c.screenW, c.screenH);
    rect->anchor = c.anchor;
    rect->pivot = c.pivot;
    rect->position = c.position;
    rect->size = c.size;
    Rect r = rect->ScreenRect();
    EXPECT_EQ(r, c.expected) << c.screenW << "x" << c.screenH << ": " << r.x << " " << r.y << " " << r.width << " "
                             << r.height;
  }
}

TEST_F(UITest, ANestedRectangleIsPlacedInItsParentsAndOneWithoutCanvasIsNowhere) {
  SceneObject& panel = world.CreateObject("Panel", &canvasObject->GetTransform());
  UIRect* p = panel.AddComponent<UIRect>();
  p->anchor = {1, 0};
  p->pivot = {1, 0};
  p->size = {400, 200};
  // The group is skipped over: the child is placed in the nearest rectangle above it, the panel's.
  SceneObject& group = world.CreateObject("Group", &panel.GetTransform());  // no rectangle of its own
  SceneObject& child = world.CreateObject("Child", &group.GetTransform());
  UIRect* c = child.AddComponent<UIRect>();
  c->anchor = {0.5f, 1};
  c->pivot = {0.5f, 1};
  c->size = {100, 40};
  // The panel covers x 880 to 1280 and y 0 to 200. The child's anchor falls on (1080, 200), and
  // its pivot takes off half the width and the full height: 1080 - 50 = 1030, 200 - 40 = 160.
  EXPECT_EQ(c->ScreenRect(), (Rect{1030, 160, 100, 40}));

  UIRect* loose = world.CreateObject("Loose").AddComponent<UIRect>();
  EXPECT_EQ(loose->ScreenRect(), Rect{});
  EXPECT_EQ(loose->Canvas(), nullptr);
}

TEST_F(UITest, AFingerPressesAButtonAndReleasesItWhenItLiftsOrSlidesOff) {
  UIButton* b = AddButton("Forward", {100, 100, 80, 80});
  // Lets the new button start before a finger comes down.
  Frame();
  Touch(0, {120, 120}, TouchPhase::Began);
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Down"});
  EXPECT_TRUE(b->IsPressed());
  // The button reaches from 100 to 180, so 170 is inside, and a move within it must call nothing.
  Touch(0, {170, 170}, TouchPhase::Moved);  // still on it
  Frame();
  EXPECT_TRUE(TakeCalls().empty());
  Touch(0, {120, 120}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Up"});
  EXPECT_FALSE(b->IsPressed());

  Touch(1, {120, 120}, TouchPhase::Began);
  Frame();
  Touch(1, {600, 600}, TouchPhase::Moved);  // slides off
  Frame();
  EXPECT_EQ(TakeCalls(), (Names{"Down", "Up"}));
  // A button with an onPress is pressed again by a finger that comes back, unlike the click button
  // in the next test.
  Touch(1, {120, 120}, TouchPhase::Moved);  // and back on
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Down"});
  Touch(1, {120, 120}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Up"});
}

// A menu button acts when the finger that came down on it lifts there: sliding off calls it off,
// and a finger that slides onto it from elsewhere does not take it.
TEST_F(UITest, AClickButtonActsOnlyWhenLiftedOnIt) {
  UIButton* b = AddButton("Play", {100, 100, 80, 80});
  // The empty onPress is what makes this a click button: it then acts on onRelease alone, by the
  // stricter rule.
  b->onPress.clear();
  Frame();
  Touch(0, {120, 120}, TouchPhase::Began);
  Frame();
  Touch(0, {600, 600}, TouchPhase::Moved);
  Frame();
  Touch(0, {120, 120}, TouchPhase::Moved);
  Frame();
  // The finger lifts on the button, but it slid off earlier, so the click stays called off.
  Touch(0, {120, 120}, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(b->IsPressed());
  Touch(0, {120, 120}, TouchPhase::Began);
  Frame();
  Touch(0, {120, 120}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Up"});
}

TEST_F(UITest, APressPlaysTheButtonsSoundThroughItsCanvasesSourceOnce) {
  AudioSource* source = world.CreateObject("PressSound", &canvasObject->GetTransform()).AddComponent<AudioSource>();
  // The source must be silent to begin with, or the first IsPlaying check would say nothing about
  // the button.
  source->playOnAwake = false;
  canvas->pressSource = source;
  UIButton* loud = AddButton("Pause", {100, 100, 80, 80});
  loud->pressSound = AudioClip::Tone("click", 880, 0.05f);
  AddButton("Forward", {300, 100, 80, 80});  // no sound of its own
  Frame();
  Touch(0, {320, 120}, TouchPhase::Began);
  Frame();
  EXPECT_FALSE(source->IsPlaying());
  // One finger lifts and another lands in the same frame, and the new press must still be heard.
  Touch(0, {320, 120}, TouchPhase::Ended);
  Touch(1, {120, 120}, TouchPhase::Began);
  Frame();
  EXPECT_TRUE(source->IsPlaying());
  // Five frames last 0.1 s, twice the 0.05 s of the tone, while finger 1 stays down.
  for (int i = 0; i < 5; ++i) Frame();  // held: the click plays out and does not repeat
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(UITest, EachFingerHoldsItsOwnButton) {
  UIButton* left = AddButton("PadForward", {100, 100, 80, 80});
  UIButton* right = AddButton("TurnRight", {1000, 100, 80, 80});
  left->onPress = "Down";
  right->onPress = "Up";  // tell the two apart by what they call
  right->onRelease = "Down";
  Frame();
  Touch(0, {110, 110}, TouchPhase::Began);
  Touch(1, {1010, 110}, TouchPhase::Began);
  Frame();
  EXPECT_EQ(TakeCalls(), (Names{"Down", "Up"}));
  EXPECT_TRUE(left->IsPressed() && right->IsPressed());
  // A cancelled touch counts as a lift: the right button makes its release call, here "Down", and
  // the left one stays held.
  Touch(1, {1010, 110}, TouchPhase::Canceled);
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Down"});
  EXPECT_TRUE(left->IsPressed());
  EXPECT_FALSE(right->IsPressed());
}

TEST_F(UITest, AButtonUnderTwoFingersIsReleasedWhenTheLastLifts) {
  UIButton* b = AddButton("Forward", {100, 100, 80, 80});
  Frame();
  Touch(0, {110, 110}, TouchPhase::Began);
  Frame();
  Touch(1, {150, 150}, TouchPhase::Began);
  Frame();
  // The second finger landed on a button already pressed, so there is one Down for the two of
  // them.
  EXPECT_EQ(TakeCalls(), Names{"Down"});
  Touch(0, {110, 110}, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_TRUE(b->IsPressed());
  Touch(1, {150, 150}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Up"});
}

TEST_F(UITest, TheMouseClicksAndATapBetweenFramesStillPressesAndReleases) {
  AddButton("Pause", {100, 100, 80, 80});
  Frame();
  world.input.SetPointerPosition({130, 130});
  world.input.PressKey("Mouse0");
  world.input.ReleaseKey("Mouse0");
  Frame();
  // The mouse press and release fall in one frame, and both calls come in that frame, in order.
  EXPECT_EQ(TakeCalls(), (Names{"Down", "Up"}));

  Touch(5, {130, 130}, TouchPhase::Began);
  Touch(5, {130, 130}, TouchPhase::Ended);
  Frame();
  // A touch that begins and ends within a frame is spread over two: Down now and Up in the next,
  // so the button is seen pressed for a frame.
  EXPECT_EQ(TakeCalls(), Names{"Down"});
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Up"});
}

TEST_F(UITest, TheTopmostButtonInPlayTakesThePress) {
  UIButton* under = AddButton("Under", {100, 100, 200, 200});
  UIButton* over = AddButton("Over", {150, 150, 50, 50});
  Frame();
  // The point lies in both rectangles, and the button made later wins.
  EXPECT_EQ(canvas->ButtonAt({160, 160}), over);
  EXPECT_EQ(canvas->ButtonAt({110, 110}), under);
  EXPECT_EQ(canvas->ButtonAt({10, 10}), nullptr);
  // An inactive object and a disabled button both stop taking presses, and what lies beneath gets
  // them.
  over->Owner().SetActive(false);
  EXPECT_EQ(canvas->ButtonAt({160, 160}), under);
  under->SetEnabled(false);
  EXPECT_EQ(canvas->ButtonAt({160, 160}), nullptr);
}

TEST_F(UITest, HidingAHeldButtonReleasesItAndItsFingerThenHoldsNothing) {
  UIButton* b = AddButton("Forward", {100, 100, 80, 80});
  Frame();
  Touch(0, {110, 110}, TouchPhase::Began);
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Down"});
  b->Owner().SetActive(false);
  // The release comes from SetActive itself, with no frame in between, so a held control does not
  // stay on.
  EXPECT_EQ(TakeCalls(), Names{"Up"});
  Frame();
  // The button is back before the finger lifts, yet that finger no longer holds it, so the lift
  // must not call Up a second time.
  b->Owner().SetActive(true);
  Touch(0, {110, 110}, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(TakeCalls().empty());
  EXPECT_FALSE(b->IsPressed());
}

TEST_F(UITest, DisablingTheCanvasReleasesWhatItsFingersHold) {
  UIButton* b = AddButton("Forward", {100, 100, 80, 80});
  Frame();
  Touch(0, {110, 110}, TouchPhase::Began);
  Frame();
  // Drops the Down, so that the next check sees just what disabling the canvas caused.
  TakeCalls();
  canvas->SetEnabled(false);
  EXPECT_EQ(TakeCalls(), Names{"Up"});
  EXPECT_FALSE(b->IsPressed());
}

TEST_F(UITest, AOneArgumentMethodReceivesTheButtonsArgument) {
  UIButton* b = AddButton("Close", {100, 100, 80, 80});
  b->onPress = "Take";
  // An empty name means no call, so the release adds nothing to the list.
  b->onRelease = "";
  b->arguments = {ToValue(Ref<SceneObject>(&world.CreateObject("Toast")))};
  Frame();
  Touch(0, {110, 110}, TouchPhase::Began);
  Frame();
  Touch(0, {110, 110}, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(TakeCalls(), Names{"Take Toast"});
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

TEST_F(UITest, BrokenBindingsAreReportedAtStartAndCallNothing) {
  struct Case {
    const char* name;
    bool hasTarget;
    const char* press;
    bool withArgument;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"NoTarget", false, "Down", false, "UIButton on \"Canvas/NoTarget\": no target for \"Down\""},
      {"Typo", true, "Dwon", false, "CallRecorder has no method \"Dwon\""},
      {"NoArgument", true, "Take", false, "CallRecorder.Take(a reference to SceneObject): takes 1 argument, given 0"},
  };
  // The buttons are 10 wide and 20 apart, starting at 0, 20 and 40, so the touches at 5 and 25
  // below land on the first two.
  float x = 0;
  for (const Case& c : cases) {
    UIButton* b = AddButton(c.name, {x, 0, 10, 10});
    x += 20;
    if (!c.hasTarget) b->target = nullptr;
    b->onPress = c.press;
    b->onRelease = "";
  }
  // A button without a rectangle has no place on the screen and is reported by its path, like the
  // others.
  SceneObject& bare = world.CreateObject("Bare", &canvasObject->GetTransform());
  bare.AddComponent<UIButton>();
  Frame();
  for (const Case& c : cases) EXPECT_TRUE(world.log.Contains(LogLevel::Error, c.message)) << c.name;
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "UIButton on \"Canvas/Bare\": the object has no UIRect"));

  Touch(0, {5, 5}, TouchPhase::Began);   // no target
  Touch(1, {25, 5}, TouchPhase::Began);  // no such method
  Frame();
  EXPECT_TRUE(TakeCalls().empty());
}

TEST(UILabelTest, ColourMarkupCutsTheTextIntoRuns) {
  const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
  struct Case {
    std::string text;
    std::vector<TextRun> runs;
  };
  // Colours nest: a tag opens one and [-] goes back to the one before. In the fourth row c is red
  // again after green closes, and d is white. Hex digits may be of either case, and empty text
  // gives no runs at all.
  const std::vector<Case> cases = {
      {"1:15", {{"1:15", white}}},
      {"[ff0000]Locked[-]", {{"Locked", red}}},
      {"Best: [00FF00]3[-] stars", {{"Best: ", white}, {"3", green}, {" stars", white}}},
      {"[ff0000]a[00ff00]b[-]c[-]d", {{"a", red}, {"b", green}, {"c", red}, {"d", white}}},
      {"[-]x[-]", {{"x", white}}},                          // nothing to go back to
      {"[12345]x[ff00zz]", {{"[12345]x[ff00zz]", white}}},  // not colours: plain text
      {"", {}},
  };
  World world;
  UILabel* label = world.CreateObject("Label").AddComponent<UILabel>();
  for (const Case& c : cases) {
    label->text = c.text;
    EXPECT_EQ(label->Runs(), c.runs) << c.text;
  }
  label->text = "Best: [00ff00]3[-] stars";
  EXPECT_EQ(label->PlainText(), "Best: 3 stars");
}

}  // namespace
}  // namespace sg
