// Toggles, sliders and panels under fingers and the mouse, and bindings written in scene files.
#include "core/Fixture.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIToggle.h"

namespace sg::test {
namespace {

// Notes what the widgets call on it.
class Menu : public Behaviour {
 public:
  // Text of each call in the order it arrived, so a test compares the whole sequence and an extra
  // or missing call shows as well.
  std::vector<std::string> calls;
  void Options(const std::string& name) { calls.push_back("Options " + name); }
  void ShowAd(bool set) { calls.push_back(std::string("ShowAd ") + (set ? "true" : "false")); }
  // The names are joined in parameter order, so swapped references would change the recorded text.
  void SelectEasy(Ref<SceneObject> easy, Ref<SceneObject> med, Ref<SceneObject> hard) {
    calls.push_back("SelectEasy " + easy->name + " " + med->name + " " + hard->name);
  }
  // Two decimals give exact strings to compare: 0.5f is noted as "Volume 0.50".
  void Volume(float v) { calls.push_back(fmt::format("Volume {:.2f}", v)); }
  void Sound(bool on) { calls.push_back(std::string("Sound ") + (on ? "on" : "off")); }
  void zvuk() { calls.push_back("zvuk"); }
};
// The strings given here are the ones that bindings use in onPress and onChange. The scene tests
// also name the type "Menu" in JSON.
SG_COMPONENT(Menu, Behaviour) {
  t.Method("Options", &Menu::Options);
  t.Method("ShowAd", &Menu::ShowAd);
  t.Method("SelectEasy", &Menu::SelectEasy);
  t.Method("Volume", &Menu::Volume);
  t.Method("Sound", &Menu::Sound);
  t.Method("zvuk", &Menu::zvuk);
}

class WidgetTest : public WorldTest {
 protected:
  WidgetTest() {
    world.input.SetScreenSize(1280, 720);
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<UICanvas>();
    menu = world.CreateObject("Menu").AddComponent<Menu>();
  }
  template <class W>
  W* Add(const std::string& name, Rect r) {
    // Anchor and pivot at {0, 0} make position a corner of the widget, so {100, 100, 50, 50}
    // covers 100 to 150 on both axes, in the same coordinates as the touches. Widgets become
    // siblings in the order they are added, which decides what lies on top.
    SceneObject& o = world.CreateObject(name, &canvas->GetTransform());
    UIRect* rect = o.AddComponent<UIRect>();
    rect->anchor = rect->pivot = {0, 0};
    rect->position = {r.x, r.y};
    rect->size = {r.width, r.height};
    return o.AddComponent<W>();
  }
  // Only hands the touch to the input; the widgets respond in the next Frames call. Several
  // touches added before one call therefore belong to the same frame.
  void Touch(int finger, Vector2 at, TouchPhase phase) { world.input.AddTouch({finger, at, phase}); }
  // The position is set before the key changes, so a press or release counts at the new place.
  void Mouse(Vector2 at, int button) {  // button: 1 goes down, 0 held or free, -1 goes up
    world.input.SetPointerPosition(at);
    if (button > 0) world.input.PressKey("Mouse0");
    if (button < 0) world.input.ReleaseKey("Mouse0");
  }
  // Empties the list while returning it, so a second check in the same test sees only what was
  // called since the first.
  std::vector<std::string> Calls() { return std::exchange(menu->calls, {}); }

  SceneObject* canvas;
  Menu* menu;
};

TEST_F(WidgetTest, AToggleFlipsWhenReleasedOnItAndReportsEachChange) {
  UIToggle* t = Add<UIToggle>("Sound", {100, 100, 50, 50});
  t->target = menu;
  t->onChange = "Sound";
  t->checkmark = &world.CreateObject("Tick", &t->GetTransform());
  Frames(1);
  EXPECT_FALSE(t->checkmark->ActiveSelf());  // follows the value from the start
  // Press and release are at different points, but both lie inside 100 to 150, so a finger that
  // shifts on the toggle still makes a click.
  Touch(0, {110, 110}, TouchPhase::Began);
  Frames(1);
  EXPECT_FALSE(t->IsOn());  // a press alone changes nothing
  Touch(0, {120, 120}, TouchPhase::Ended);
  Frames(1);
  EXPECT_TRUE(t->IsOn());
  EXPECT_TRUE(t->checkmark->ActiveSelf());
  Mouse({110, 110}, 1);
  Frames(1);
  Mouse({400, 400}, -1);  // dragged off before letting go: no click
  Frames(1);
  EXPECT_TRUE(t->IsOn());
  Mouse({110, 110}, 1);
  Frames(1);
  Mouse({110, 110}, -1);
  Frames(1);
  EXPECT_FALSE(t->IsOn());
  // The toggle is off here. The first call turns it on and reports, the second finds it on
  // already, and the last turns it off silently. With the tap and the mouse click before them,
  // that makes exactly three entries.
  t->SetIsOn(true);
  t->SetIsOn(true);  // no change, no call
  t->SetIsOnWithoutNotify(false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Sound on", "Sound off", "Sound on"}));
}

TEST_F(WidgetTest, ASliderFollowsTheFingerOrTheMouseThatHoldsIt) {
  UISlider* s = Add<UISlider>("Music", {100, 100, 200, 40});
  s->target = menu;
  s->onChange = "Volume";
  Frames(1);
  // The slider spans x from 100 to 300, so a press at 150 sets (150 - 100) / 200 = 0.25 at once,
  // before any movement.
  Touch(3, {150, 120}, TouchPhase::Began);
  Frames(1);
  EXPECT_FLOAT_EQ(s->GetValue(), 0.25f);
  EXPECT_TRUE(s->IsDragged());
  // y = 300 is outside the slider's 100 to 140, yet x still counts: (250 - 100) / 200 = 0.75. Had
  // finger 4 taken over, its x of 120 would give 0.10.
  Touch(3, {250, 300}, TouchPhase::Moved);  // off the slider, still held: still dragging
  Touch(4, {120, 120}, TouchPhase::Began);  // a second finger does not take it over
  Frames(1);
  EXPECT_FLOAT_EQ(s->GetValue(), 0.75f);
  Touch(4, {120, 120}, TouchPhase::Ended);
  // Unclamped, x = 900 would give (900 - 100) / 200 = 4.
  Touch(3, {900, 120}, TouchPhase::Moved);
  Frames(1);
  EXPECT_FLOAT_EQ(s->GetValue(), 1.0f);  // clamped at the end
  Touch(3, {900, 120}, TouchPhase::Ended);
  Frames(1);
  EXPECT_FALSE(s->IsDragged());
  // The mouse presses at the middle, 0.50, and is dragged to the left end, 0.00. Letting go there
  // changes nothing, so the release adds no sixth call.
  Mouse({200, 110}, 1);
  Frames(1);
  Mouse({100, 110}, 0);
  Frames(1);
  Mouse({100, 110}, -1);
  Frames(1);
  EXPECT_FLOAT_EQ(s->GetValue(), 0.0f);
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"Volume 0.25", "Volume 0.75", "Volume 1.00", "Volume 0.50", "Volume 0.00"}));
  // The name is replaced after the old one has been used, and the next change must go to the new
  // method. SetValue from code reports just as a drag does.
  s->onChange = "zvuk";  // a method without parameters reads the slider itself
  s->SetValue(0.4f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"zvuk"}));
}

TEST_F(WidgetTest, APanelTakesTheTouchesThatLandOnIt) {
  UIButton* b = Add<UIButton>("Pause", {100, 100, 80, 80});
  b->target = menu;
  b->onPress = "ShowAd";
  b->arguments = {Value(true)};
  // The panel covers x from 0 to 640 and the full height, so the whole button lies beneath it.
  // Being added later puts it on top.
  UIPanel* panel = Add<UIPanel>("DeathPanel", {0, 0, 640, 720});  // drawn over the button
  Frames(1);
  EXPECT_EQ(world.Find("Canvas")->GetComponent<UICanvas>()->ControlAt({120, 120}), panel);
  Touch(0, {120, 120}, TouchPhase::Began);
  Frames(1);
  EXPECT_FALSE(b->IsPressed());
  // This touch ends in the same frame in which the panel is gone. It began on the panel, so it
  // must not reach the button; only touch 1, which begins afterwards, may press it.
  Touch(0, {120, 120}, TouchPhase::Ended);
  panel->Owner().SetActive(false);
  Frames(1);
  Touch(1, {120, 120}, TouchPhase::Began);
  Frames(1);
  // A single entry shows that the covered touch called nothing and that onPress fires on the
  // press, without waiting for a release.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowAd true"}));
}

// Bindings written in a scene: each kind of value, three references, and the widget's own value.
class SceneBindingTest : public WorldTest {
 protected:
  SceneBindingTest() { Write("build.json", R"({"scenes": ["menu"]})"); }
  // Writes the scene anew around the given widgets and loads it. Id 2 is the Menu component that
  // bindings target, and 3 to 5 are the objects passed as references. The Canvas is the fifth
  // root, so the first widget is found at /objects/4/children/0, a path the failure test relies
  // on; adding a root before it would shift that.
  bool Load(const std::string& widgets, std::string* error) {
    Write("scenes/menu.json", R"({"objects": [
      {"id": 1, "name": "Menu", "components": [{"type": "Menu", "id": 2}]},
      {"id": 3, "name": "Easy"}, {"id": 4, "name": "Med"}, {"id": 5, "name": "Hard"},
      {"name": "Canvas", "components": [{"type": "UICanvas"}], "children": [)" +
                                  widgets + "]}]}");
    return world.LoadSceneNow("menu", error);
  }
  // The binding is a raw piece of JSON placed after the target, so it must be one or more complete
  // members without a trailing comma. UIButton comes second, which makes it components/1 in error
  // paths.
  static std::string Button(const std::string& binding) {
    return R"({"name": "B", "components": [{"type": "UIRect"}, {"type": "UIButton", "target": {"ref": 2}, )" + binding +
           "}]}";
  }
};

TEST_F(SceneBindingTest, BindingsCallWithTheValuesTheSceneWrites) {
  std::string error;
  // The integer 1 is accepted for a float parameter. The toggle and the slider write no arguments,
  // so they pass their own value.
  ASSERT_TRUE(Load(Button(R"("onPress": "Options", "arguments": ["EnableOptions"])") + "," +
                       Button(R"("onPress": "ShowAd", "arguments": [true])") + "," +
                       Button(R"("onPress": "SelectEasy", "arguments": [{"ref": 3}, {"ref": 4}, {"ref": 5}])") + "," +
                       Button(R"("onPress": "Volume", "arguments": [1])") + "," +
                       R"({"name": "T", "components": [{"type": "UIRect"}, {"type": "UIToggle", "isOn": true,
                           "target": {"ref": 2}, "onChange": "Sound"}]},
                          {"name": "S", "components": [{"type": "UIRect"}, {"type": "UISlider", "value": 0.5,
                           "target": {"ref": 2}, "onChange": "Volume"}]})",
                   &error))
      << error;
  world.Step(0.02f);
  // The buttons have to come back in scene order, because the expected list is compared in order.
  for (UIButton* b : world.Find("Canvas")->GetComponentsInChildren<UIButton>()) {
    b->Press();
    b->Release();
  }
  UIToggle* t = world.Find("T")->GetComponent<UIToggle>();
  EXPECT_TRUE(t->IsOn());
  t->SetIsOn(false);
  world.Find("S")->GetComponent<UISlider>()->SetValue(0.2f);
  // The list starts with the first button's call: loading a toggle that is on and a slider at 0.5
  // reports nothing, as only later changes do.
  EXPECT_EQ(world.Find("Menu")->GetComponent<Menu>()->calls,
            (std::vector<std::string>{"Options EnableOptions", "ShowAd true", "SelectEasy Easy Med Hard", "Volume 1.00",
                                      "Sound off", "Volume 0.20"}));
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

TEST_F(SceneBindingTest, ABindingThatCannotBeMadeFailsTheLoad) {
  struct Case {
    const char* name;
    std::string widget;
    // A part of the expected error, looked up with find, so the text around it may vary.
    const char* message;
  };
  // 4294967297 is 2^32 + 1, which would wrap to a harmless looking 1 in 32 bits. 1e39 is above the
  // largest float, about 3.4e38, and would turn into infinity. Both must be refused rather than
  // converted.
  const std::vector<Case> cases = {
      {"no such method", Button(R"("onPress": "Optoins")"), "Menu has no method \"Optoins\""},
      {"missing argument", Button(R"("onPress": "Options")"), "Menu.Options(a string): takes 1 argument, given 0"},
      {"wrong kind", Button(R"("onPress": "ShowAd", "arguments": ["yes"])"),
       "Menu.ShowAd(true or false): expected true or false"},
      {"one reference short", Button(R"("onPress": "SelectEasy", "arguments": [{"ref": 3}, {"ref": 4}])"),
       "takes 3 arguments, given 2"},
      {"a toggle's value does not fit", R"({"name": "T", "components": [{"type": "UIRect"},
         {"type": "UIToggle", "target": {"ref": 2}, "onChange": "Options"}]})",
       "Menu.Options(a string): expected a string"},
      {"a reference to nothing", Button(R"("onPress": "Options", "arguments": [{"ref": 99}])"),
       "no object or component with id 99"},
      {"an integer that would wrap", Button(R"("onPress": "Volume", "arguments": [4294967297])"),
       "the integer is beyond a 32-bit integer's range"},
      {"a number that would be infinite", Button(R"("onPress": "Volume", "arguments": [1e39])"),
       "a number is beyond a float's range"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by the previous one cannot satisfy the
    // checks.
    std::string error;
    EXPECT_FALSE(Load(c.widget, &error)) << c.name;
    // The path leads to the widget's second component, the one with the binding, and not merely to
    // the file.
    EXPECT_NE(error.find("menu.json: /objects/4/children/0/components/1"), std::string::npos)
        << c.name << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
  // A target may come later (from a prefab instance, or code); without one at start it is an error.
  std::string error;
  ASSERT_TRUE(
      Load(R"({"name": "B", "components": [{"type": "UIRect"}, {"type": "UIButton", "onRelease": "zvuk"}]})", &error))
      << error;
  // The load succeeds without a target; the error is logged once the step starts the button, and
  // it names the button by its path in the scene.
  world.Step(0.02f);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "UIButton on \"Canvas/B\": no target for \"zvuk\""));
}

}  // namespace
}  // namespace sg::test
