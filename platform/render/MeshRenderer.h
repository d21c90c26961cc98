#pragma once
#include "platform/render/Renderer.h"

namespace sg {

// Draws its own mesh or, when it has none, the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
 public:
  const Mesh* DrawnMesh() const override;
};

// A renderer for a character's skinned body; the desktop build poses it from the skeleton.
class SkinnedMeshRenderer : public Renderer {
 public:
  const Mesh* DrawnMesh() const override { return mesh.get(); }
};

}  // namespace sg
