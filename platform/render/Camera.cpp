/*
 * Converts points between world, viewport and screen space, and builds the matrices and culling
 * planes for drawing. Nothing is cached: pose, field of view and screen size are read again on
 * each call, so changes count at once. World to screen passes through the viewport and screen to
 * world returns the same way; ScreenPointToRay builds on the latter.
 */
#include "platform/render/Camera.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/math/Trig.h"

namespace sg {

namespace {

// The camera frame ignores scale: a scaled camera object does not stretch the view.
struct View {
  Vector3 position;
  Quaternion rotation;
  float tanHalfHeight;  // tan(fov / 2): half the view's height at depth 1
  float aspect;
};

View ViewOf(const Camera& c) {
  const Transform& t = c.GetTransform();
  return {t.Position(), t.Rotation(), Tan(0.5f * c.fieldOfView * Deg2Rad), c.Aspect()};
}

// Depth used in the perspective divide; a point in the camera's own plane would divide by zero.
float SafeDepth(float z) {
  constexpr float tiny = 1e-6f;
  if (std::fabs(z) >= tiny) return z;
  // Keeps the sign, so a point just behind the camera still projects mirrored; exactly 0 counts as
  // in front.
  return z < 0 ? -tiny : tiny;
}

}  // namespace

bool Frustum::Intersects(const Bounds& box) const {
  for (const Vector4& p : planes) {
    Vector3 n(p.x, p.y, p.z);
    // The box corner farthest along the plane's inward normal.
    Vector3 corner =
        box.center + Vector3(n.x >= 0 ? box.extents.x : -box.extents.x, n.y >= 0 ? box.extents.y : -box.extents.y,
                             n.z >= 0 ? box.extents.z : -box.extents.z);
    // If even this corner is behind one plane, the whole box is, and the remaining planes need no
    // test.
    if (Dot(n, corner) + p.w < 0) return false;
  }
  return true;
}

Camera* Camera::Main(const World& world) {
  for (SceneObject* o : world.FindObjectsWithTag("MainCamera"))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::All(const World& world) {
  std::vector<Camera*> out = world.FindObjectsOfType<Camera>();
  std::erase_if(out, [](Camera* c) { return !c->IsActiveAndEnabled(); });
  return out;
}

int Camera::PixelWidth() const { return GetWorld().input.ScreenWidth(); }
int Camera::PixelHeight() const { return GetWorld().input.ScreenHeight(); }

float Camera::Aspect() const {
  int h = PixelHeight();
  // Without a screen height, a square view avoids dividing by zero.
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  View v = ViewOf(*this);
  Vector3 local = Inverse(v.rotation) * (world - v.position);
  float w = SafeDepth(local.z);
  // Dividing by depth and half size gives -1 to 1 across the view, then 0 to 1. With tanHalfHeight
  // 1, a point 2 up at depth 4 lands at y 0.75. The true depth is returned, not the guarded one,
  // so ViewportToWorldPoint can undo this.
  return {0.5f + 0.5f * local.x / (w * v.tanHalfHeight * v.aspect), 0.5f + 0.5f * local.y / (w * v.tanHalfHeight),
          local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  View v = ViewOf(*this);
  float z = viewport.z;
  // Undoes the perspective divide by multiplying with the depth, so at depth 0 every viewport
  // point falls on the camera itself.
  Vector3 local((2.0f * viewport.x - 1.0f) * z * v.tanHalfHeight * v.aspect,
                (2.0f * viewport.y - 1.0f) * z * v.tanHalfHeight, z);
  return v.position + v.rotation * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
  // A screen without size maps to the centre of the view.
  return ViewportToWorldPoint({w > 0 ? screen.x / w : 0.5f, h > 0 ? screen.y / h : 0.5f, screen.z});
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // The direction needs a near plane away from the camera: at nearClipPlane 0 the two points would
  // coincide.
  return {origin, Normalized(origin - GetTransform().Position())};
}

Matrix4 Camera::ViewMatrix() const {
  View v = ViewOf(*this);
  Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), v.position) * glm::mat4_cast(v.rotation);
  // The camera looks along +z but OpenGL's view along -z, so z is flipped last, after the move
  // into the camera's frame.
  return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
  return glm::perspective(fieldOfView * Deg2Rad, Aspect(), nearClipPlane, farClipPlane);
}

Frustum Camera::ViewFrustum() const {
  View v = ViewOf(*this);
  float ty = v.tanHalfHeight, tx = ty * v.aspect;
  // Inward normals in the camera's frame; the side planes pass through the camera.
  const Vector3 sides[4] = {{1, 0, tx}, {-1, 0, tx}, {0, 1, ty}, {0, -1, ty}};
  Frustum f;
  for (int i = 0; i < 4; ++i) {
    // These normals are not of unit length, so the plane value is a scaled distance; Intersects
    // needs just its sign.
    Vector3 n = v.rotation * sides[i];
    f.planes[i] = Vector4(n, -Dot(n, v.position));
  }
  Vector3 forward = v.rotation * Vec3::forward;
  // Depth minus nearClipPlane: with the default 0.3, a point at depth 0.3 gives 0 and counts as
  // inside.
  f.planes[4] = Vector4(forward, -Dot(forward, v.position) - nearClipPlane);
  f.planes[5] = Vector4(-forward, Dot(forward, v.position) + farClipPlane);
  return f;
}

SG_ENUM(CameraClearFlags, "Skybox", "SolidColor");

SG_COMPONENT(Camera, Behaviour) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("clearColor", &Camera::clearColor);
  t.Property("pixelWidth", &Camera::PixelWidth);
  t.Property("pixelHeight", &Camera::PixelHeight);
  t.Property("aspect", &Camera::Aspect);
}

}  // namespace sg
