/*
 * Derives a mesh's box and smooth vertex normals from its vertices and triangles, and empties it
 * for refilling.
 */
#include "platform/geometry/Mesh.h"

namespace sg {

Bounds Mesh::ComputeBounds() const {
  if (vertices.empty()) return {};
  // Starts at a vertex, since a default box would drag in the origin.
  Bounds b{vertices[0], {0, 0, 0}};
  for (const Vector3& v : vertices) b.Encapsulate(v);
  return b;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3{0, 0, 0});
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // Left unnormalized, so larger triangles weigh more in the shared normals.
    Vector3 n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = Normalized(n);
}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  colors.clear();
  uv.clear();
  triangles.clear();
  subMeshes.clear();
  boneWeights.clear();
  boneNames.clear();
  bindPoses.clear();
  boneRests.clear();
  closed = false;
}

}  // namespace sg
