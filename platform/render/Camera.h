#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/geometry/Mesh.h"

namespace sg {

class World;

// The six planes of a camera's view volume in world space, each as (normal, offset) with the
// normal pointing inward: a point p is inside a plane when Dot(normal, p) + offset >= 0.
struct Frustum {
  Vector4 planes[6];
  // True when the box is inside or touches the volume (a box that only reaches a plane counts).
  bool Intersects(const Bounds& box) const;
};

enum class CameraClearFlags { Skybox, SolidColor };

// A perspective view from its object's position along its forward axis (+z). The picture has
// the screen's size in pixels (the window's, or the size a headless run sets on the input).
// Screen points are pixels with the origin at the bottom left; viewport points run from 0 to 1.
// In both, z is the depth in metres along the camera's forward axis, negative behind it; points
// behind the camera project mirrored through the centre, as the perspective divide gives them.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};  // for SolidColor, and behind a missing sky

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* Main(const World& world);
  // Every enabled camera on an active object, in creation order.
  static std::vector<Camera*> All(const World& world);

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;  // width / height

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the point on the near plane under the screen point, away from the camera.
  Ray ScreenPointToRay(const Vector3& screen) const;

  // For drawing: OpenGL conventions (the view looks down -z, clip depth from -1 to 1).
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;
  Frustum ViewFrustum() const;
};

}  // namespace sg
