/*
 * Gives a collider a Bullet sphere, built from its radius and scale; a new radius is stored only
 * once CheckSize accepts it.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Register.h"
#include "platform/physics/BulletSupport.h"

namespace sg {

void SphereCollider::SetRadius(float value) {
  if (!CheckSize(value, "radius")) return;
  radius = value;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) {
  Vector3 s = glm::abs(scale);
  // A sphere stays round, so the largest axis counts: radius 0.5 at scale (1, -3, 2) gives 1.5.
  return std::make_unique<btSphereShape>(radius * std::max({s.x, s.y, s.z}));
}

SG_COMPONENT(SphereCollider, Collider) {
  t.Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius).Range(0, maxLength);
}

}  // namespace sg
