/*
 * Runs waypoint markers through a whole World: a scene written to a temporary file is loaded and
 * stepped, and the tests read back widget positions, screen elements and GUI draw commands. A test
 * changes the marker or the registry, steps a frame so that the widgets follow, then checks what
 * was drawn. Placement off screen is repeated for several screen sizes through a parameterised
 * fixture. A few tests call widget functions directly, with no step between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "fx/OffScreenWidget.h"
#include "fx/OnScreenWidget.h"
#include "fx/RotatableGUITexture.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/GUI.h"
#include "platform/ui/ScreenElement.h"
#include "platform/waypoints/Waypoint.h"
#include "platform/waypoints/WaypointRegistry.h"

namespace sg::test {
namespace {

// The game's countdown widget templates on one marker, seen by a camera at the origin looking
// along +z.
class WaypointWidgetTest : public ::testing::Test {
 protected:
  explicit WaypointWidgetTest(Vector2 screen = {1280, 720})
      : world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false}) {
    world.input.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's scene.
    scene = std::filesystem::temp_directory_path() / ("sg_waypoints_" + std::to_string(::getpid()) + ".json");
    // Later expectations rest on these numbers: the margin of 0.1 holds clamped widgets between
    // 0.1 and 0.9, and the fade runs from full alpha at 40 m to 0.5 at 200 m.
    std::ofstream(scene) << R"({"objects": [
      {"name": "Hero", "tag": "Player"},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Waypoints", "components": [{"type": "WaypointRegistry", "offScreenStyle": "Clamp", "safeMargin": 0.1,
        "onScreenWidget": "prefabs/waypoint_onscreen", "offScreenWidget": "prefabs/waypoint_offscreen",
        "fadeStart": 40, "fadeEnd": 200, "farAlpha": 0.5}]},
      {"name": "Gate", "transform": {"position": [0, 0, 20]}, "components": [{"type": "Waypoint", "label": "Gate",
        "icon": "textures/waypoint_icon", "iconTint": [0.2, 0.8, 1, 1], "fontColor": [1, 1, 0.5, 1],
        "onScreenTemplate": "prefabs/waypoint_countdown_onscreen",
        "offScreenTemplate": "prefabs/waypoint_countdown_offscreen"}]}]})";
    std::string error;
    // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(world.LoadSceneNow(scene.string(), &error)) << error;
    Frames(2);
    gate = world.Find("Gate")->GetComponent<Waypoint>();
    on = gate->OnScreenWidget()->GetComponent<OnScreenWidget>();
    off = gate->OffScreenWidget()->GetComponent<OffScreenWidget>();
  }
  ~WaypointWidgetTest() override { std::filesystem::remove(scene); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
  }
  // Widgets take their new place during a step, so a frame has to run before anything is checked.
  void MoveTarget(Vector3 p) {
    gate->GetTransform().SetPosition(p);
    Frames(1);
  }
  // Tests change the registry's fields through this reference while the world is live.
  WaypointRegistry& Registry() { return *WaypointRegistry::Current(world); }
  // The place is a fraction of the screen with y running up from the bottom.
  Vector2 OffPlace() const { return Vector2(off->GetTransform().LocalPosition()); }
  // The screen elements drawn this frame that belong to `widget`.
  std::vector<const ScreenElement*> Drawn(const WaypointWidget* widget) const {
    // Only direct children of the widget are kept, in draw order, so the text lists compared below
    // depend on that order too.
    std::vector<const ScreenElement*> out;
    for (const ScreenElement* e : ScreenElement::InDrawOrder(world))
      if (e->GetTransform().Parent() == &widget->GetTransform()) out.push_back(e);
    return out;
  }
  std::vector<std::string> DrawnTexts(const WaypointWidget* widget) const {
    std::vector<std::string> out;
    for (const ScreenElement* e : Drawn(widget))
      if (auto* t = dynamic_cast<const ScreenText*>(e)) out.push_back(t->text);
    return out;
  }
  // Gives null when the widget draws no such text, and the first in draw order when several match.
  // A text with alpha 0 is still found.
  const ScreenText* DrawnText(const WaypointWidget* widget, const std::string& text) const {
    for (const ScreenElement* e : Drawn(widget))
      if (auto* t = dynamic_cast<const ScreenText*>(e); t && t->text == text) return t;
    return nullptr;
  }
  // With these scenes the arrows are the only texture commands expected, so the size of this list
  // is the number of arrows drawn.
  std::vector<GUICommand> Textures() {
    std::vector<GUICommand> out;
    for (const GUICommand& c : GUI::Of(world).Commands())
      if (c.kind == GUICommand::Kind::Texture) out.push_back(c);
    return out;
  }

  std::filesystem::path scene;
  World world;
  Waypoint* gate = nullptr;
  OnScreenWidget* on = nullptr;
  OffScreenWidget* off = nullptr;
};

TEST_F(WaypointWidgetTest, AVisibleTargetHasItsWidgetOverItAndTheOffScreenOneHidden) {
  ASSERT_TRUE(on && off);
  EXPECT_EQ(on->m_Waypoint, gate);
  MoveTarget({0, 0, 20});
  Vector3 p = on->GetTransform().LocalPosition();
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y, 0.5f, 1e-5f);
  EXPECT_EQ(Drawn(on).size(), 4u);  // icon, label, distance, countdown
  EXPECT_EQ(DrawnTexts(on), (std::vector<std::string>{"Gate", "20m", "0:00"}));
  EXPECT_TRUE(Drawn(off).empty());
  EXPECT_TRUE(Textures().empty()) << "no arrow while the target is in view";

  // Up and to the right in view: the widget follows the projection.
  MoveTarget({5, 3, 20});
  // The expected place comes from the camera's own projection, so the test does not depend on the
  // field of view.
  Vector3 seen = Camera::Main(world)->WorldToViewportPoint({5, 3, 20});
  EXPECT_NEAR(on->GetTransform().LocalPosition().x, seen.x, 1e-5f);
  EXPECT_NEAR(on->GetTransform().LocalPosition().y, seen.y, 1e-5f);
}

TEST_F(WaypointWidgetTest, TheSafeMarginAndTheCameraPlaneBoundWhatCountsAsOnScreen) {
  struct Case {
    const char* name;
    Vector3 screenPos;
    bool onScreen;
  };
  // The gate is still 20 m ahead here, so only the position passed in decides. With a margin of
  // 0.1 the range is 0.1 to 0.9, both ends included.
  for (Case c :
       {Case{"at the left margin", {0.1f, 0.5f, 1}, true}, Case{"just past the left margin", {0.09f, 0.5f, 1}, false},
        Case{"at the top margin", {0.5f, 0.9f, 1}, true}, Case{"just past the top margin", {0.5f, 0.91f, 1}, false},
        Case{"centre", {0.5f, 0.5f, 1}, true}})
    EXPECT_EQ(on->OnScreen(c.screenPos), c.onScreen) << c.name;

  Registry().safeMargin = 0.25f;
  EXPECT_FALSE(on->OnScreen({0.2f, 0.5f, 1})) << "a wider margin";

  // On the camera's side plane the target is not in view, whatever its projection says.
  MoveTarget({20, 0, 0});
  // The centre position passed in the table above but fails now: the marker lies at z = 0, level
  // with the camera, and OnScreen takes that into account as well as its argument.
  EXPECT_FALSE(on->OnScreen({0.5f, 0.5f, 1}));
  EXPECT_TRUE(Drawn(on).empty());
  EXPECT_FALSE(Drawn(off).empty());
}

TEST_F(WaypointWidgetTest, TheTextsShowDistanceAndCountdownInTheMarkersFadedColour) {
  struct Distance {
    float metres;
    const char* text;
  };
  // Metres are rounded to the nearest whole before the thousands are grouped, so 999.5 already
  // needs a comma.
  for (Distance d : {Distance{0.4f, "0m"}, Distance{20, "20m"}, Distance{999.5f, "1,000m"}, Distance{1234.4f, "1,234m"},
                     Distance{1234567, "1,234,567m"}})
    EXPECT_EQ(WaypointWidget::DistanceText(d.metres), d.text) << d.metres;
  struct Countdown {
    float seconds;
    const char* text;
  };
  // Minutes round down, also below zero: -0.5 s is minute -1 plus 59.5 s, shown as "-1:59".
  // Seconds are cut, not rounded, and minutes do not turn into hours. For -1e-7, adding 60 in
  // float gives exactly 60, yet the seconds must still read 59.
  for (Countdown c :
       {Countdown{125.7f, "2:05"}, Countdown{-0.5f, "-1:59"}, Countdown{0, "0:00"}, Countdown{59.99f, "0:59"},
        Countdown{60, "1:00"}, Countdown{3600, "60:00"}, Countdown{-1e-7f, "-1:59"}})
    EXPECT_EQ(WaypointWidget::TimerText(c.seconds), c.text) << c.seconds;

  gate->timer = 125.7f;
  gate->fontColor = {1, 0, 0, 1};
  // 120 m is (120 - 40) / 160 = 0.5 of the way, and 1 - 0.5 * (1 - 0.5) = 0.75.
  MoveTarget({0, 0, 120});  // halfway down the fade: alpha 0.75
  EXPECT_FLOAT_EQ(on->m_AlphaFactor, 0.75f);
  EXPECT_EQ(on->m_Label->text, "Gate");
  EXPECT_EQ(on->m_Distance->text, "120m");
  EXPECT_EQ(on->m_Timer->text, "2:05");
  for (const ScreenText* t : {on->m_Label.Get(), on->m_Distance.Get(), on->m_Timer.Get()})
    EXPECT_EQ(t->color, (Color{1, 0, 0, 0.75f})) << t->Owner().name;
  EXPECT_EQ(on->m_Icon->texture, gate->icon);
  // The icon gets half of the marker's tint in each channel, and its alpha is then faded as well:
  // 0.5 * 0.75 = 0.375.
  EXPECT_EQ(on->m_Icon->color, (Color{0.1f, 0.4f, 0.5f, 0.5f * 0.75f}));

  // Off hides the marker through alpha alone; the widget and its texts stay in place.
  gate->displayStyle = Waypoint::DisplayStyle::Off;
  Frames(1);
  EXPECT_EQ(on->m_Timer->color.a, 0);
}

// Where the off-screen widget sits and where its arrow points, on a landscape and a phone screen.
class OffScreenPlacementTest : public WaypointWidgetTest, public ::testing::WithParamInterface<Vector2> {
 protected:
  // The screen size goes to the base constructor, which sets it before the scene is loaded and
  // stepped.
  OffScreenPlacementTest() : WaypointWidgetTest(GetParam()) {}
};

TEST_P(OffScreenPlacementTest, ClampedToTheMarginWithTheArrowTowardTheTarget) {
  struct Case {
    const char* name;
    Vector3 target;
    Vector2 place;
    float rotation;
  };
  // Rotation is in degrees clockwise from up: 90 points right, -90 left, 180 down. Targets behind
  // the camera must keep their true side, although a plain projection would mirror them, and one
  // straight behind goes to the bottom edge. The angles are the same for every screen shape.
  for (Case c : {Case{"far right ahead", {200, 0, 20}, {0.9f, 0.5f}, 90},
                 Case{"far left ahead", {-200, 0, 20}, {0.1f, 0.5f}, -90},
                 Case{"high above ahead", {0, 200, 20}, {0.5f, 0.9f}, 0},
                 Case{"far down right", {200, -200, 20}, {0.9f, 0.1f}, 135},
                 Case{"beside the camera", {20, 0, 0}, {0.9f, 0.5f}, 90},
                 Case{"behind and a little right", {5, 0, -20}, {0.9f, 0.5f}, 90},
                 Case{"behind and a little left", {-5, 0, -20}, {0.1f, 0.5f}, -90},
                 Case{"straight behind", {0, 0, -20}, {0.5f, 0.1f}, 180}}) {
    MoveTarget(c.target);
    EXPECT_NEAR(OffPlace().x, c.place.x, 1e-4f) << c.name;
    EXPECT_NEAR(OffPlace().y, c.place.y, 1e-4f) << c.name;
    ASSERT_TRUE(off->m_Arrow) << c.name;
    EXPECT_NEAR(off->m_Arrow->m_Rotation, c.rotation, 1e-3f) << c.name;
    EXPECT_TRUE(Drawn(on).empty()) << c.name;
    EXPECT_EQ(Drawn(off).size(), 4u) << c.name;  // icon, name, distance, countdown
    // The texts stack on the side of the icon away from the arrow.
    for (const ScreenText* t : {off->m_Label.Get(), off->m_Distance.Get(), off->m_Timer.Get()})
      EXPECT_EQ(t->pixelOffset.y < 0, std::fabs(c.rotation) < 90) << c.name << ": " << t->Owner().name;

    // The arrow is drawn once, turned about the widget's point so that it lies toward the target.
    std::vector<GUICommand> drawn = Textures();
    // Stops the test here when the count is wrong, since the next line reads the first element.
    ASSERT_EQ(drawn.size(), 1u) << c.name;
    const GUICommand& arrow = drawn[0];
    EXPECT_EQ(arrow.color.a, gate->iconTint.a * off->m_AlphaFactor) << c.name;
    // Turns the place into GUI pixels, where y runs down, hence 1 - y. On 1280x720 the place (0.9,
    // 0.5) becomes (1152, 360).
    Vector2 pivot(OffPlace().x * GetParam().x, (1 - OffPlace().y) * GetParam().y);
    // The rectangle itself is not turned; the rotation is in the command's matrix, so the centre
    // has to go through it.
    Vector2 centre = Apply(arrow.matrix, {arrow.rect.x + arrow.rect.width / 2, arrow.rect.y + arrow.rect.height / 2});
    Vector2 toward = glm::normalize(centre - pivot);
    Vector2 expected(std::sin(c.rotation * Deg2Rad), -std::cos(c.rotation * Deg2Rad));  // GUI y runs down
    EXPECT_NEAR(toward.x, expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(toward.y, expected.y, 1e-3f) << c.name;
    // This gives 1 for both 720-pixel cases and 1.5 for 2400x1080.
    const float scale = std::min(GetParam().x, GetParam().y) / 720;  // the pivot's pixels scale with the screen
    EXPECT_NEAR(glm::length(centre - pivot), glm::length(off->m_Arrow->m_Pivot) * scale, 1e-2f) << c.name;
  }
}

TEST_P(OffScreenPlacementTest, TheCompassPutsTheWidgetOnARingAroundTheCentre) {
  Registry().offScreenStyle = OffScreenStyle::Compass;
  // The size is the ring's diameter as a share of the screen height, so the radius is 0.4.
  // Dividing by the aspect keeps the ring round in pixels: on 1280x720 the right side is at 0.5 +
  // 0.225 = 0.725.
  Registry().compassSize = 0.8f;
  float aspect = GetParam().x / GetParam().y;
  MoveTarget({30, 0, -30});  // behind and to the right: on the ring's right
  EXPECT_NEAR(OffPlace().x, 0.5f + 0.4f / aspect, 1e-4f);
  EXPECT_NEAR(OffPlace().y, 0.5f, 1e-4f);
  MoveTarget({0, -10, 0});  // straight below
  EXPECT_NEAR(OffPlace().x, 0.5f, 1e-4f);
  EXPECT_NEAR(OffPlace().y, 0.1f, 1e-4f);
  // Compared without its sign, because 180 and -180 both point straight down.
  EXPECT_NEAR(std::fabs(off->m_Arrow->m_Rotation), 180, 1e-3f);
}

// The last size has a shorter side other than 720, so it is the one that exercises pixel scaling.
INSTANTIATE_TEST_SUITE_P(Screens, OffScreenPlacementTest,
                         ::testing::Values(Vector2{1280, 720}, Vector2{720, 1280}, Vector2{2400, 1080}),
                         [](const auto& info) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // the sizes become names such as 1280x720.
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

// A level's markers sit on children of its checkpoints and countdowns, in a content group that is
// switched on when the level starts; a checkpoint switches its marker between off and normal, a
// countdown writes the time left and the critical colour each frame and removes its marker at
// the end.
TEST_F(WaypointWidgetTest, MarkersMadeTheWayALevelMakesThemShowWhatTheirOwnersSet) {
  SceneObject& level = world.CreateObject("Level");
  // The group is off while the markers are built, so their fields are set before they become
  // active, as when a level starts.
  level.SetActive(false);
  auto marker = [&](const char* name, Vector3 at) {
    SceneObject& owner = world.CreateObject(name, &level.GetTransform());
    owner.GetTransform().SetPosition(at);
    // The marker is a child with no offset of its own, so it stands where its owner does.
    Waypoint* w = world.CreateObject("Marker", &owner.GetTransform()).AddComponent<Waypoint>();
    w->icon = gate->icon;
    return w;
  };
  Waypoint* next = marker("Checkpoint2", {0, 0, 40});
  next->label = "Checkpoint";
  next->displayStyle = Waypoint::DisplayStyle::Off;
  Waypoint* countdown = marker("Countdown", {-200, 0, 20});
  countdown->timer = 12.3f;
  // Only the countdown takes the gate's templates; the checkpoint names none, and its widget shows
  // no time.
  countdown->onScreenTemplate = gate->onScreenTemplate;
  countdown->offScreenTemplate = gate->offScreenTemplate;
  level.SetActive(true);
  Frames(2);
  ASSERT_TRUE(next->OnScreenWidget() && countdown->OffScreenWidget());
  auto* nextOn = next->OnScreenWidget()->GetComponent<OnScreenWidget>();
  auto* countdownOff = countdown->OffScreenWidget()->GetComponent<OffScreenWidget>();

  const ScreenText* hidden = DrawnText(nextOn, "Checkpoint");
  ASSERT_TRUE(hidden) << "a switched-off checkpoint keeps its place";
  EXPECT_EQ(hidden->color.a, 0);
  next->displayStyle = Waypoint::DisplayStyle::Normal;  // the one before it was reached
  Frames(1);
  EXPECT_EQ(DrawnText(nextOn, "Checkpoint")->color.a, 1);
  EXPECT_EQ(DrawnTexts(nextOn), (std::vector<std::string>{"Checkpoint", "40m"})) << "a checkpoint has no countdown";

  // The distance is sqrt(200² + 20²), about 200.998 m, which rounds to 201; the 12.3 s left are
  // cut to 0:12.
  EXPECT_EQ(DrawnTexts(countdownOff), (std::vector<std::string>{"", "201m", "0:12"})) << "it has no name";
  countdown->timer = 9.5f;
  countdown->fontColor = {1, 0, 0, 1};
  Frames(1);
  const ScreenText* critical = DrawnText(countdownOff, "0:09");
  ASSERT_TRUE(critical);
  EXPECT_EQ(critical->color, (Color{1, 0, 0, countdownOff->m_AlphaFactor}));
  // The gate and the checkpoint are both ahead and in view, so neither adds an arrow.
  EXPECT_EQ(Textures().size(), 1u) << "the countdown's arrow";

  world.Destroy(countdown);  // the time has run out
  Frames(2);
  EXPECT_TRUE(Textures().empty()) << "the arrow goes with the marker";
  // Looks through the whole world's elements instead of the countdown's widget, whose pointer must
  // not be used once the marker is destroyed.
  for (const ScreenElement* e : ScreenElement::InDrawOrder(world)) {
    auto* t = dynamic_cast<const ScreenText*>(e);
    EXPECT_FALSE(t && t->text == "0:09") << "the countdown's texts go with it";
  }
}

TEST_F(WaypointWidgetTest, AnOffScreenStyleWithoutAPlacementIsAnError) {
  Registry().offScreenStyle = static_cast<OffScreenStyle>(7);
  try {
    // Called by hand with no step before it, so the exception arises inside this try block.
    off->Position({0.5f, 0.5f, 1});
    ADD_FAILURE() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("style 7"), std::string::npos) << e.what();
  }
}

TEST_F(WaypointWidgetTest, WithoutAMarkerOrACameraTheWidgetsStayCentredAndDoNothing) {
  // Only the registry's reference is cleared; the scene still has its main camera, which the spare
  // texture finds below.
  Registry().camera = nullptr;
  EXPECT_EQ(on->GetScreenPos(), (Vector3{0.5f, 0.5f, 0.5f}));
  Frames(1);
  EXPECT_EQ(Vector2(off->GetTransform().LocalPosition()), (Vector2{0.5f, 0.5f}));

  RotatableGUITexture* spare = world.CreateObject("Spare").AddComponent<RotatableGUITexture>();
  Frames(1);
  EXPECT_EQ(spare->GetCamera(), Camera::Main(world)) << "falls back to the main camera";
}

}  // namespace
}  // namespace sg::test
