#pragma once
#include <memory>

#include "platform/geometry/Mesh.h"
#include "platform/physics/Collider.h"

namespace sg {

// Collides with the triangles of a mesh, from their front side (counter-clockwise, as the
// mesh's normals are computed). Always static: it never becomes part of a rigid body.
class MeshCollider final : public Collider {
 public:
  std::shared_ptr<Mesh> GetMesh() const { return mesh; }
  void SetMesh(std::shared_ptr<Mesh> value);

 protected:
  std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) override;
  bool CanMove() const override { return false; }

 private:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace sg
