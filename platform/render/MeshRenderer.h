#pragma once
#include "platform/render/Renderer.h"

namespace sg {

// Draws its own mesh or, when it has none, the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
 public:
  const Mesh* DrawnMesh() const override;
};

}  // namespace sg
