/*
 * Describes a capsule by radius, total height and axis, and turns it into a Bullet shape with the
 * scale already multiplied in. A size that CheckSize refuses leaves the old value and shape alone;
 * an accepted one is stored before ShapeChanged is called.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Register.h"
#include "platform/physics/BulletSupport.h"

namespace sg {

void CapsuleCollider::SetRadius(float value) {
  if (!CheckSize(value, "radius")) return;
  radius = value;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  if (!CheckSize(value, "height")) return;
  height = value;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection value) {
  direction = value;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) {
  Vector3 s = glm::abs(scale);
  int axis = static_cast<int>(direction);
  // A capsule's cross-section must stay round, so the larger scale across the axis wins. Along Y
  // with scale (2, 1, 3), radius 0.5 becomes 1.5; height 4 leaves a straight part of 1, height 2
  // gives a sphere.
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = radius * across;
  // Bullet measures the straight part between the two round ends.
  float straight = std::max(height * s[axis] - 2.0f * r, 0.0f);
  switch (direction) {
    case CapsuleDirection::X:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case CapsuleDirection::Z:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    case CapsuleDirection::Y:
      break;
  }
  return std::make_unique<btCapsuleShape>(r, straight);
}

SG_ENUM(CapsuleDirection, "X", "Y", "Z");

SG_COMPONENT(CapsuleCollider, Collider) {
  t.Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius).Range(0, maxLength);
  t.Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight).Range(0, maxLength);
  t.Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

}  // namespace sg
