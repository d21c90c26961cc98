/*
 * Hands out a filter's mesh for editing, first replacing a missing, shared or read-only one.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/Register.h"

namespace sg {

Mesh& MeshFilter::MutableMesh() {
  if (!mesh)
    mesh = std::make_shared<Mesh>();
  else if (mesh.use_count() > 1 || mesh->readOnly) {
    mesh = std::make_shared<Mesh>(*mesh);
    // The copy carries the flag along; left set, each later call would copy again.
    mesh->readOnly = false;
  }
  return *mesh;
}

SG_COMPONENT(MeshFilter, Component) { t.Field("mesh", &MeshFilter::mesh); }

}  // namespace sg
