#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/geometry/Mesh.h"

namespace sg {

// Holds the mesh that a MeshRenderer on the same object draws when it has none of its own.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  // A mesh only this filter holds, for code that rebuilds it: made empty when there is none,
  // copied first when it is shared (a scene's primitive, an instantiated copy's).
  Mesh& MutableMesh();
};

}  // namespace sg
