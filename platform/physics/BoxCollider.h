/*
 * Box collider that stores full edge lengths, 1 by default; its shape is built from scaled halves.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace sg {

class BoxCollider final : public Collider {
 public:
  Vector3 Size() const { return size; }
  void SetSize(const Vector3& value);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) override;

 private:
  Vector3 size{1, 1, 1};
};

}  // namespace sg
