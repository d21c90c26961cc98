/*
 * Checks the camera's conversions between world, viewport and screen space, its rays and matrices,
 * and how the world picks its main camera. Tests build cameras through one fixture helper and
 * compare results with points worked out by hand or with the inverse conversion. Screen size is
 * not stored per camera here: it is set on the world's input, and a camera made earlier follows
 * the change. In screen and viewport points, z carries the depth along the view direction.
 */
#include "core/Fixture.h"
#include "platform/render/Camera.h"

namespace sg {
namespace {

class CameraTest : public test::WorldTest {
 protected:
  // Each call adds a new object to the same world, so cameras made earlier in a test stay there
  // and count in lookups such as Main and All. The reference belongs to that object and must not
  // be used after it is destroyed.
  Camera& MakeCamera(Vector3 position, Vector3 euler, float fov = 90, std::string tag = "Untagged") {
    SceneObject& o = world.CreateObject("Camera");
    o.tag = std::move(tag);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles(euler);
    Camera* c = o.AddComponent<Camera>();
    c->fieldOfView = fov;
    return *c;
  }
};

void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Screen 200 x 100 (aspect 2) and a 90 degree view: at depth d the view spans ±2d across and ±d
// up, so the numbers below can be checked by hand.
struct ProjectionCase {
  const char* what;
  Vector3 cameraPosition;
  Vector3 cameraEuler;
  Vector3 world;
  Vector3 screen;
};

// Worked example for "its right is -z": the offset from the camera is (10, 0, -5), so depth is 10
// and the point lies 5 to the right. The view spans 20 to each side at that depth, and 100 + 100 *
// 5/20 gives 125. Behind the camera the divisor is negative, which flips both axes: 100 + 100 *
// 10/-20 gives 50.
const ProjectionCase projectionCases[] = {
    {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {100, 50, 10}},
    {"right", {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, {150, 50, 10}},
    {"up", {0, 0, 0}, {0, 0, 0}, {0, 5, 10}, {100, 75, 10}},
    {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-20, -10, 10}, {0, 0, 10}},
    {"behind: mirrored, negative depth", {0, 0, 0}, {0, 0, 0}, {10, 5, -10}, {50, 25, -10}},
    {"turned to +x", {1, 2, 3}, {0, 90, 0}, {11, 2, 3}, {100, 50, 10}},
    {"turned to +x, its right is -z", {1, 2, 3}, {0, 90, 0}, {11, 2, -2}, {125, 50, 10}},
    {"turned to +x, behind", {1, 2, 3}, {0, 90, 0}, {-9, 2, 3}, {100, 50, -10}},
    {"looking down, its up is +z", {0, 0, 0}, {90, 0, 0}, {0, -10, 5}, {100, 75, 10}},
};

TEST_F(CameraTest, WorldToScreenMatchesHandWorkedPoints) {
  world.input.SetScreenSize(200, 100);
  for (const ProjectionCase& c : projectionCases) {
    SCOPED_TRACE(c.what);
    Camera& cam = MakeCamera(c.cameraPosition, c.cameraEuler);
    ExpectNear(c.screen, cam.WorldToScreenPoint(c.world));
    ExpectNear({c.screen.x / 200, c.screen.y / 100, c.screen.z}, cam.WorldToViewportPoint(c.world), 1e-5f);
    // The way back to world space is checked for positive depths, that is for points in front of
    // the camera.
    if (c.screen.z > 0) ExpectNear(c.world, cam.ScreenToWorldPoint(c.screen));
  }
}

TEST_F(CameraTest, DefaultsAndScreenSize) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 60);
  // A camera without an object shows the field defaults, since the helper overwrites fieldOfView.
  Camera fresh;
  EXPECT_EQ(60, fresh.fieldOfView);
  EXPECT_FLOAT_EQ(0.3f, fresh.nearClipPlane);
  EXPECT_EQ(1000, fresh.farClipPlane);
  // 1280 x 720 is the size in force until a test sets its own.
  EXPECT_EQ(1280, cam.PixelWidth());
  EXPECT_EQ(720, cam.PixelHeight());
  world.input.SetScreenSize(640, 480);
  EXPECT_EQ(640, cam.PixelWidth());
  EXPECT_FLOAT_EQ(640.0f / 480.0f, cam.Aspect());
  // 60 degrees: half the view's height at depth 10 is 10·tan 30° = 5.7735.
  ExpectNear({320, 240 + 240 / 5.7735f, 10}, cam.WorldToScreenPoint({0, 1, 10}));
}

TEST_F(CameraTest, ViewportAndScreenAgree) {
  world.input.SetScreenSize(200, 100);
  Camera& cam = MakeCamera({3, 1, -2}, {20, 30, 0});
  // Viewport points run from 0 to 1 across the screen with the depth in z, so {0.5, 0.5, 4}
  // becomes {100, 50, 4} in pixels.
  for (Vector3 v : {Vector3{0.5f, 0.5f, 4}, Vector3{0, 1, 7}, Vector3{0.9f, 0.2f, 12}}) {
    ExpectNear({v.x * 200, v.y * 100, v.z}, cam.ViewportToScreenPoint(v));
    Vector3 w = cam.ViewportToWorldPoint(v);
    ExpectNear(v, cam.WorldToViewportPoint(w), 1e-4f);
    ExpectNear(w, cam.ScreenToWorldPoint(cam.ViewportToScreenPoint(v)));
  }
}

TEST_F(CameraTest, APointInTheCameraPlaneStaysFinite) {
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  // The point lies at depth 0, where a plain perspective divide would give infinity.
  Vector3 s = cam.WorldToScreenPoint({5, 0, 0});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  EXPECT_EQ(0, s.z);
  ExpectNear({640, 360, 0}, cam.WorldToScreenPoint({0, 0, 0}));
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlane) {
  world.input.SetScreenSize(200, 100);
  Camera& cam = MakeCamera({1, 2, 3}, {0, 90, 0});
  cam.nearClipPlane = 0.5f;
  // The pixel's z of 0 does not move the ray: it still starts at the near plane.
  Ray centre = cam.ScreenPointToRay({100, 50, 0});
  ExpectNear({1.5f, 2, 3}, centre.origin, 1e-5f);
  ExpectNear({1, 0, 0}, centre.direction, 1e-5f);
  // The bottom-left corner lies at (-2, -1, 1) per metre of depth in the camera's frame; its
  // right is world -z, so that is world (1, -1, 2).
  Ray corner = cam.ScreenPointToRay({0, 0, 0});
  ExpectNear(Normalized({1, -1, 2}), corner.direction, 1e-5f);
  // The origin lies at depth 0.5, not 0.5 along the ray: (1, 2, 3) + 0.5 * (1, -1, 2) = (1.5, 1.5,
  // 4).
  ExpectNear({1.5f, 1.5f, 4}, corner.origin, 1e-5f);
}

TEST_F(CameraTest, MatricesProjectLikeWorldToViewport) {
  world.input.SetScreenSize(200, 100);
  Camera& cam = MakeCamera({3, 1, -2}, {20, 30, 0}, 70);
  cam.nearClipPlane = 0.5f;
  cam.farClipPlane = 50;
  // Set the clip planes before this line, as pv is a copy that later changes to the camera do not
  // reach.
  Matrix4 pv = cam.ProjectionMatrix() * cam.ViewMatrix();
  for (Vector3 p : {Vector3{3, 1, 8}, Vector3{5, -1, 4}, Vector3{0, 4, 20}}) {
    Vector4 clip = pv * Vector4(p, 1);
    Vector3 v = cam.WorldToViewportPoint(p);
    ASSERT_GT(v.z, 0);
    // Clip w is the depth in front of the eye. Dividing by it gives -1 to 1, and (n + 1) / 2
    // brings that to the viewport's 0 to 1.
    EXPECT_NEAR(v.z, clip.w, 1e-4f);
    EXPECT_NEAR(v.x, (clip.x / clip.w + 1) * 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, (clip.y / clip.w + 1) * 0.5f, 1e-5f);
  }
  // The clip planes map to depths -1 and 1.
  Vector3 forward = cam.GetTransform().Forward(), eye = cam.GetTransform().Position();
  Vector4 nearPoint = pv * Vector4(eye + forward * 0.5f, 1), farPoint = pv * Vector4(eye + forward * 50.0f, 1);
  EXPECT_NEAR(-1, nearPoint.z / nearPoint.w, 1e-4f);
  EXPECT_NEAR(1, farPoint.z / farPoint.w, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(nullptr, Camera::Main(world));
  Camera& untagged = MakeCamera({}, {});
  Camera& disabled = MakeCamera({}, {}, 60, "MainCamera");
  disabled.SetEnabled(false);
  Camera& inactive = MakeCamera({}, {}, 60, "MainCamera");
  inactive.Owner().SetActive(false);
  Camera& main = MakeCamera({}, {}, 60, "MainCamera");
  Camera& later = MakeCamera({}, {}, 60, "MainCamera");
  EXPECT_EQ(&main, Camera::Main(world));
  // All keeps creation order and includes the untagged camera, but leaves out the disabled one and
  // the one on an inactive object.
  EXPECT_EQ((std::vector<Camera*>{&untagged, &main, &later}), Camera::All(world));
  world.Destroy(&main.Owner());
  // A frame runs after Destroy before the lookup is repeated, and the next tagged camera takes
  // over.
  Frames(1);
  EXPECT_EQ(&later, Camera::Main(world));
}

}  // namespace
}  // namespace sg
