#include "platform/physics/BoxCollider.h"

#include "platform/core/Register.h"
#include "platform/physics/BulletSupport.h"

namespace sg {

void BoxCollider::SetSize(const Vector3& value) {
  if (!CheckSize(value, "size")) return;
  size = value;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) {
  Vector3 half = glm::abs(size * scale) * 0.5f;
  auto box = std::make_unique<btBoxShape>(ToBullet(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  box->setMargin(std::min(kDefaultMargin, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

SG_COMPONENT(BoxCollider, Collider) {
  t.Property("size", &BoxCollider::Size, &BoxCollider::SetSize).Range(0, maxLength);
}

}  // namespace sg
