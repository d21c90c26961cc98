#pragma once
#include "platform/physics/Collider.h"

namespace sg {

enum class CapsuleDirection { X, Y, Z };

// A cylinder with round ends along one local axis; `height` is the whole length, ends included.
class CapsuleCollider final : public Collider {
 public:
  float Radius() const { return radius; }
  void SetRadius(float value);
  float Height() const { return height; }
  void SetHeight(float value);
  CapsuleDirection Direction() const { return direction; }
  void SetDirection(CapsuleDirection value);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) override;

 private:
  float radius = 0.5f;
  float height = 2.0f;
  CapsuleDirection direction = CapsuleDirection::Y;
};

}  // namespace sg
