/*
 * Loads one small level from files written by the fixture and checks how waypoints fade, pulse,
 * measure distance and manage their widgets. The registry in the scene supplies the default widget
 * prefabs, and a waypoint may replace one with its own. Every widget prefab carries a probe that
 * keeps the marker handed to it, which ties a widget to its waypoint. Tests that look at widgets
 * run a frame after loading before they ask for them.
 */
#include "core/Fixture.h"
#include "platform/render/Camera.h"
#include "platform/waypoints/Waypoint.h"
#include "platform/waypoints/WaypointRegistry.h"

namespace sg::test {
namespace {

// Stands for a game widget: remembers the marker it was given.
class WidgetProbe : public Behaviour {
 public:
  Ref<Waypoint> marker;
  void Init(Ref<Waypoint> w) { marker = w; }
};
// No test calls Init itself, so a marker found in a probe was put there by the waypoint code.
SG_COMPONENT(WidgetProbe, Behaviour) { t.Method("Init", &WidgetProbe::Init); }

class WaypointTest : public WorldTest {
 protected:
  // The registry names no camera, so it has to find the tagged one itself. Gate takes both widgets
  // from the registry, while Clock names a template for the on-screen one only.
  WaypointTest() {
    Write("build.json", R"({"scenes": ["level"]})");
    Write("prefabs/onscreen.json", R"({"object": {"name": "OnScreen", "components": [{"type": "WidgetProbe"}],
      "children": [{"name": "Icon", "components": [{"type": "ScreenTexture"}]}]}})");
    Write("prefabs/offscreen.json", R"({"object": {"name": "OffScreen", "components": [{"type": "WidgetProbe"}]}})");
    Write("prefabs/countdown.json", R"({"object": {"name": "Countdown", "components": [{"type": "WidgetProbe"}]}})");
    Write("scenes/level.json", R"({"objects": [
      {"name": "Hero", "tag": "Player", "transform": {"position": [0, 0, 0]}},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Waypoints", "components": [{"type": "WaypointRegistry", "offScreenStyle": "Compass",
        "onScreenWidget": "prefabs/onscreen", "offScreenWidget": "prefabs/offscreen",
        "fadeStart": 10, "fadeEnd": 30, "farAlpha": 0.5}]},
      {"name": "Gate", "transform": {"position": [0, 0, 20]}, "components": [{"type": "Waypoint", "label": "Gate",
        "displayStyle": "Pulsing"}]},
      {"name": "Clock", "components": [{"type": "Waypoint", "onScreenTemplate": "prefabs/countdown"}]}]})");
    std::string error;
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    // The loader's message is printed on failure.
    EXPECT_TRUE(world.LoadSceneNow("level", &error)) << error;
  }
};

TEST_F(WaypointTest, TheRegistryKnowsTheSceneAndFadesWithDistance) {
  WaypointRegistry* r = WaypointRegistry::Current(world);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->camera.Get(), Camera::Main(world));
  EXPECT_EQ(r->PlayerPosition(), (Vector3{0, 0, 0}));
  EXPECT_EQ(r->offScreenStyle, OffScreenStyle::Compass);
  struct Case {
    float metres, alpha;
  };
  // Between 10 and 30 metres alpha falls evenly from 1 to 0.5: 20 is halfway, so 1 - 0.5 * 0.5 =
  // 0.75. Past 30 it stays at 0.5.
  for (Case c : {Case{0, 1}, Case{10, 1}, Case{20, 0.75f}, Case{30, 0.5f}, Case{500, 0.5f}})
    EXPECT_FLOAT_EQ(r->DistanceFade(c.metres), c.alpha) << c.metres;
}

TEST_F(WaypointTest, AMarkerMakesItsWidgetsKeepsItsDistanceAndTakesThemAlong) {
  Frames(1);
  Waypoint* gate = world.Find("Gate")->GetComponent<Waypoint>();
  ASSERT_TRUE(gate->OnScreenWidget() && gate->OffScreenWidget());
  EXPECT_EQ(gate->OnScreenWidget()->GetComponent<WidgetProbe>()->marker, gate);
  EXPECT_EQ(gate->OffScreenWidget()->GetComponent<WidgetProbe>()->marker, gate);
  EXPECT_FLOAT_EQ(gate->Distance(), 20);
  // The hero moves 5 along z towards the gate at 20, which leaves 15 after the next frame.
  world.Find("Hero")->GetTransform().SetPosition({0, 0, 5});
  Frames(1);
  EXPECT_FLOAT_EQ(gate->Distance(), 15);

  // Both start at the opposite end, so the first readings replace them. The frame runs in the loop
  // header, giving each reading a new moment of the pulse; the tolerance allows for frames that
  // miss the exact peak.
  float low = 1, high = 0;  // pulsing swings between 0.35 and 1
  for (int i = 0; i < 50; ++i, Frames(1)) {
    low = std::min(low, gate->StyleAlpha());
    high = std::max(high, gate->StyleAlpha());
  }
  EXPECT_NEAR(low, 0.35f, 0.02f);
  EXPECT_NEAR(high, 1, 0.02f);
  // No frame runs in between, so the style has to take effect when alpha is asked for.
  gate->displayStyle = Waypoint::DisplayStyle::Off;
  EXPECT_EQ(gate->StyleAlpha(), 0);

  // Disabling hides the widgets at once but keeps them, so enabling can show them again.
  gate->SetEnabled(false);
  EXPECT_FALSE(gate->OnScreenWidget()->ActiveSelf());
  gate->SetEnabled(true);
  EXPECT_TRUE(gate->OffScreenWidget()->ActiveSelf());
  // Taken before the destruction, since gate must not be used after it. A Ref turns false when its
  // object is gone.
  Ref<SceneObject> onScreen = gate->OnScreenWidget(), offScreen = gate->OffScreenWidget();
  world.Destroy(&gate->Owner());
  Frames(1);
  EXPECT_FALSE(onScreen);
  EXPECT_FALSE(offScreen);
}

TEST_F(WaypointTest, AMarkerWithItsOwnTemplateUsesItAndTheRegistrysForTheOther) {
  Frames(1);
  Waypoint* clock = world.Find("Clock")->GetComponent<Waypoint>();
  ASSERT_TRUE(clock->OnScreenWidget() && clock->OffScreenWidget());
  EXPECT_EQ(clock->OnScreenWidget()->name, "Countdown");
  EXPECT_EQ(clock->OnScreenWidget()->GetComponent<WidgetProbe>()->marker, clock);
  EXPECT_EQ(clock->OffScreenWidget()->name, "OffScreen");
}

}  // namespace
}  // namespace sg::test
