/*
 * Checks which renderers count as seen by a camera and what world bounds they report. The
 * visibility tests place objects in the fixture's world, run whole frames and then read IsVisible,
 * since the answer is worked out as a frame ends and kept until the next one. A disabled camera
 * sees nothing, and a disabled renderer or one without triangles is not seen. WorldBounds is read
 * without running a frame.
 */
#include "core/Fixture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"

namespace sg {
namespace {

// One camera at the origin looking along +z with a 90 degree view on a square screen, near
// plane 1 and far plane 10: the view volume is |x| <= z, |y| <= z, 1 <= z <= 10.
class VisibilityTest : public test::WorldTest {
 protected:
  VisibilityTest() {
    world.input.SetScreenSize(100, 100);
    camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera->fieldOfView = 90;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 10;
  }

  MeshRenderer& MakeBox(Vector3 centre, Vector3 size) {
    SceneObject& o = world.CreateObject("Box");
    o.GetTransform().SetPosition(centre);
    MeshRenderer* r = o.AddComponent<MeshRenderer>();
    r->mesh = Primitives::Box(size);
    return *r;
  }

  Camera* camera;
};

struct EdgeCase {
  const char* what;
  Vector3 centre;
  float size;
  bool visible;
};

// The touching rows show that contact counts as visible. A cube of edge 1 at z = 10.5 has its near
// face at 10, on the far plane; at 10.6 that face is at 10.1 and out. At x = 6, z = 5 its corner
// (5.5, 5.5) lies on the side x = z, while x = 6.1 moves it to 5.6. The last row has all its
// corners outside the view, yet the box encloses it.
const EdgeCase edgeCases[] = {
    {"inside", {0, 0, 5}, 1, true},
    {"touching the far plane", {0, 0, 10.5f}, 1, true},
    {"just beyond the far plane", {0, 0, 10.6f}, 1, false},
    {"touching the near plane", {0, 0, 0.5f}, 1, true},
    {"just before the near plane", {0, 0, 0.4f}, 1, false},
    {"touching the right side", {6, 0, 5}, 1, true},
    {"just beyond the right side", {6.1f, 0, 5}, 1, false},
    {"touching the left side", {-6, 0, 5}, 1, true},
    {"just beyond the left side", {-6.1f, 0, 5}, 1, false},
    {"touching the top", {0, 6, 5}, 1, true},
    {"just beyond the bottom", {0, -6.1f, 5}, 1, false},
    {"half in at the right", {5, 0, 5}, 1, true},
    {"behind the camera", {0, 0, -5}, 1, false},
    {"around the camera", {0, 0, 0}, 40, true},
};

TEST_F(VisibilityTest, BoxesAtTheEdgesOfTheView) {
  std::vector<MeshRenderer*> boxes;
  for (const EdgeCase& c : edgeCases) boxes.push_back(&MakeBox(c.centre, Vector3(c.size)));
  Frames(1);
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(edgeCases[i].visible, boxes[i]->IsVisible()) << edgeCases[i].what;
}

TEST_F(VisibilityTest, UpdatedAtTheEndOfEachFrame) {
  MeshRenderer& box = MakeBox({0, 0, 5}, {1, 1, 1});
  EXPECT_FALSE(box.IsVisible());  // no frame has been drawn yet
  Frames(1);
  EXPECT_TRUE(box.IsVisible());
  box.GetTransform().SetPosition({0, 0, -5});
  EXPECT_TRUE(box.IsVisible());  // still the last frame's answer
  Frames(1);
  EXPECT_FALSE(box.IsVisible());
}

TEST_F(VisibilityTest, OnlyEnabledCamerasAndRenderersCount) {
  MeshRenderer& box = MakeBox({20, 0, 5}, {1, 1, 1});  // outside the first camera's view
  SceneObject& second = world.CreateObject("Second");
  // Turned 90 degrees about y, this camera looks along +x, so the box lies 20 units ahead of it
  // and 5 to the side.
  second.GetTransform().SetEulerAngles({0, 90, 0});
  Camera* side = second.AddComponent<Camera>();
  Frames(1);
  EXPECT_TRUE(box.IsVisible());
  side->SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(box.IsVisible());
  side->SetEnabled(true);
  box.SetEnabled(false);
  Frames(1);
  EXPECT_FALSE(box.IsVisible());
  // A disabled renderer also leaves the system's list, where the box was the only one.
  EXPECT_TRUE(world.System<RenderSystem>().Renderers().empty());
}

TEST_F(VisibilityTest, ARendererWithoutTrianglesIsNeverVisible) {
  SceneObject& o = world.CreateObject("Trail");
  o.GetTransform().SetPosition({0, 0, 5});
  MeshFilter* filter = o.AddComponent<MeshFilter>();
  MeshRenderer* r = o.AddComponent<MeshRenderer>();
  Frames(1);
  EXPECT_FALSE(r->IsVisible());
  filter->mesh = Primitives::Box();
  Frames(1);
  EXPECT_TRUE(r->IsVisible());  // drawn from the filter's mesh
  filter->MutableMesh().Clear();
  Frames(1);
  EXPECT_FALSE(r->IsVisible());
}

TEST_F(VisibilityTest, WorldBoundsFollowTheTransform) {
  MeshRenderer& box = MakeBox({1, 2, 3}, {1, 1, 1});
  box.GetTransform().SetEulerAngles({0, 45, 0});
  box.GetTransform().SetLocalScale({2, 2, 2});
  Bounds b = box.WorldBounds();
  EXPECT_NEAR(1, b.center.x, 1e-5f);
  EXPECT_NEAR(3, b.center.z, 1e-5f);
  // Scale 2 makes the half edge 1; turned by 45 degrees it reaches cos 45 + sin 45 = 1.414 along x
  // and z, while y keeps 1.
  EXPECT_NEAR(std::sqrt(2.0f), b.extents.x, 1e-5f);
  EXPECT_NEAR(1, b.extents.y, 1e-5f);
  EXPECT_NEAR(std::sqrt(2.0f), b.extents.z, 1e-5f);

  // Without a mesh the bounds shrink to a point at the object's position.
  box.mesh = nullptr;
  Bounds none = box.WorldBounds();
  EXPECT_EQ(Vector3(1, 2, 3), none.center);
  EXPECT_EQ(Vec3::zero, none.extents);
}

}  // namespace
}  // namespace sg
