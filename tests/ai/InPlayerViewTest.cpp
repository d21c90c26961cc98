/*
 * Checks when a trigger decides that its agent can be seen by the player's camera. The fixture
 * sets up the camera and a box-shaped body; a test then moves the agent, turns the camera or adds
 * a wall before Start and reads whether the trigger fired. Other tests look at the steps behind
 * that answer: the view box built from the renderers, the points tried on it, and the test of a
 * point against the screen. The remaining ones cover an agent without renderers, one parented to a
 * large level object, and a camera that becomes active late.
 */
#include "TriggerFixture.h"
#include "ai/triggers/InPlayerViewTrigger.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace sg::test {
namespace {

// The player's camera 10 m behind the agent, looking at it along +z; the agent's body is a
// 1 x 2 x 1 box standing on its origin. The screen is 1280 x 720.
class InPlayerViewTest : public TriggerTest {
 protected:
  InPlayerViewTest() {
    SceneObject& o = world.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.GetTransform().SetPosition({0, 1, -10});
    camera = o.AddComponent<Camera>();
    // Raised by half its height, so the box spans y 0 to 2. The camera at y 1 therefore looks
    // straight at its centre.
    body.GetTransform().SetLocalPosition({0, 1, 0});
    body.AddComponent<MeshRenderer>()->mesh = Primitives::Box({1, 2, 1});
  }
  // Default member initializers run before the constructor's body, which already uses this object.
  SceneObject& body = world.CreateObject("Body", &enemy.GetTransform());
  Camera* camera = nullptr;
};

struct ViewCase {
  const char* name;
  Vector3 agentAt;
  float cameraYaw;
  Vector3 wallAt, wallSize;  // no wall when the size is zero
  bool bodyCollider;
  bool fires;
};
class InPlayerViewCaseTest : public InPlayerViewTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(InPlayerViewCaseTest, FiresAsTheTableSays) {
  const ViewCase& c = GetParam();
  Wire<InPlayerViewTrigger>();
  enemy.GetTransform().SetPosition(c.agentAt);
  camera->GetTransform().SetEulerAngles({0, c.cameraYaw, 0});
  if (SqrMagnitude(c.wallSize) > 0) Wall(c.wallAt, c.wallSize);
  // Matches the mesh box exactly, so a ray to any point on the agent meets its own collider; that
  // must not count as cover.
  if (c.bodyCollider) body.AddComponent<BoxCollider>()->SetSize({1, 2, 1});
  Start();
  EXPECT_EQ(Fired(), c.fires);
}
const Vector3 noWall{0, 0, 0};
// In the peeking case the ray to the centre runs along x 0, y 1 into the small wall, which reaches
// 0.1 to each side. The ray to a front corner at x 0.5, z -0.5 is at 0.5 * 5 / 9.5, about 0.26,
// when it passes z -5, so it clears the wall.
INSTANTIATE_TEST_SUITE_P(
    Triggers, InPlayerViewCaseTest,
    ::testing::Values(ViewCase{"InFront", {0, 0, 0}, 0, noWall, noWall, false, true},
                      ViewCase{"CameraTurnedAway", {0, 0, 0}, 180, noWall, noWall, false, false},
                      ViewCase{"OffTheLeftOfTheScreen", {-30, 0, 0}, 0, noWall, noWall, false, false},
                      ViewCase{"BehindAWall", {0, 0, 0}, 0, {0, 1, -5}, {10, 10, 0.5f}, false, false},
                      // The wall hides the box's centre; its corners show past it.
                      ViewCase{"ACornerPeeksOut", {0, 0, 0}, 0, {0, 1, -5}, {0.2f, 0.2f, 0.5f}, false, true},
                      ViewCase{"ItsOwnBodyDoesNotHideIt", {0, 0, 0}, 0, noWall, noWall, true, true},
                      ViewCase{"AWallBehindItDoesNotHideIt", {0, 0, 0}, 0, {0, 1, 5}, {10, 10, 0.5f}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InPlayerViewTest, TheScreenEdgesAreOffTheScreen) {
  auto& view = Wire<InPlayerViewTrigger>();
  Start();
  ASSERT_EQ(view.mainCamera.Get(), camera);
  struct Point {
    Vector3 screen;
    bool onScreen;
  };
  // Points lie one pixel inside or outside the borders of the 1280 x 720 screen, all at a depth of
  // 10 m, and are turned into world positions so that the trigger has to project them back.
  for (Point p : {Point{{1, 360, 10}, true}, Point{{-1, 360, 10}, false}, Point{{1279, 719, 10}, true},
                  Point{{1281, 360, 10}, false}, Point{{640, 721, 10}, false}, Point{{640, -1, 10}, false}}) {
    Vector3 world = camera->ScreenToWorldPoint(p.screen);
    EXPECT_EQ(view.PointIsWithinScreenCoordinates(world), p.onScreen) << p.screen.x << ", " << p.screen.y;
  }
  // The point is on the camera's axis, 10 m behind it. Its x and y alone would project to the
  // middle of the screen, so the depth has to rule it out.
  EXPECT_FALSE(view.PointIsWithinScreenCoordinates({0, 1, -20})) << "behind the camera";
}

TEST_F(InPlayerViewTest, TheBoxIsTriedAtItsCentreThenAtItsCornersAndMovesWithTheAgent) {
  auto& view = Wire<InPlayerViewTrigger>();
  Start();
  EXPECT_EQ(view.viewBounds.center, Vector3(0, 1, 0));
  EXPECT_EQ(view.viewBounds.extents, Vector3(0.5f, 1, 0.5f));
  // The bounds were built with the agent at the origin and are relative to it: centre (0, 1, 0)
  // plus (2, 0, 3) gives the first point. The corners follow with the sign of x changing fastest,
  // then y, then z, starting from all plus.
  enemy.GetTransform().SetPosition({2, 0, 3});
  std::array<Vector3, 9> points;
  ASSERT_EQ(view.GetRaycastPoints(enemy.GetTransform(), points), 9);
  EXPECT_EQ(points[0], Vector3(2, 1, 3));
  EXPECT_EQ(points[1], Vector3(2.5f, 2, 3.5f));
  EXPECT_EQ(points[2], Vector3(1.5f, 2, 3.5f));
  EXPECT_EQ(points[3], Vector3(2.5f, 0, 3.5f));
  EXPECT_EQ(points[5], Vector3(2.5f, 2, 2.5f));
  EXPECT_EQ(points[8], Vector3(1.5f, 0, 2.5f));
  // The return value says how many entries were filled in; here just the first one may be read.
  view.viewBounds.extents = {0.01f, 0.01f, 0.01f};
  EXPECT_EQ(view.GetRaycastPoints(enemy.GetTransform(), points), 1) << "a tiny box is tried at its centre";
}

TEST_F(InPlayerViewTest, WithoutRenderersTheAgentsOriginIsTried) {
  world.Destroy(&body);
  Frames(1);
  auto& view = Wire<InPlayerViewTrigger>();
  view.updateViewBounds = CachePoint::StateChanged;
  Start();
  EXPECT_EQ(view.viewBounds.center, Vector3(0, 0, 0));
  EXPECT_EQ(view.viewBounds.extents, Vector3(0, 0, 0));
  EXPECT_TRUE(Fired());
}

TEST_F(InPlayerViewTest, TheBoxBuiltAtCreationIsTheAgentsEvenWhenTheTriggerSitsOnTheAgent) {
  SceneObject& level = world.CreateObject("Level");
  level.AddComponent<MeshRenderer>()->mesh = Primitives::Box({100, 1, 100});
  level.GetTransform().SetPosition({0, -20, 0});
  // The agent now hangs below a 100 m wide renderer at y -20. Taking in the parent's renderers
  // would pull the centre away from (0, 1, 0).
  enemy.GetTransform().SetParent(&level.GetTransform());
  enemy.GetTransform().SetPosition({0, 0, 0});
  auto& onAgent = Wire<InPlayerViewTrigger>();
  SceneObject& triggers = world.CreateObject("Triggers", &enemy.GetTransform());
  // This object has no renderer of its own, so its box has to be built from the agent and not from
  // the object holding the trigger.
  auto* onChild = triggers.AddComponent<InPlayerViewTrigger>();
  Start();
  EXPECT_EQ(onAgent.viewBounds.center, Vector3(0, 1, 0));
  EXPECT_EQ(onChild->viewBounds.center, Vector3(0, 1, 0));
}

TEST_F(InPlayerViewTest, ACameraThatComesLaterIsFound) {
  camera->Owner().SetActive(false);
  Wire<InPlayerViewTrigger>();
  Start();
  EXPECT_FALSE(Fired());
  // The trigger found no camera at Start and has to look again while running; the earlier failure
  // is still reported just once.
  camera->Owner().SetActive(true);
  Frames(1);
  EXPECT_TRUE(Fired());
  ExpectOneReport("No main camera found");
}

}  // namespace
}  // namespace sg::test
