/*
 * A sphere-shaped collider whose radius outside code changes through a setter, so the physics
 * shape can follow.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace sg {

class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float value);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) override;

 private:
  float radius = 0.5f;
};

}  // namespace sg
