#pragma once
// Triangle meshes: the data that drawing and collision share. How a run of triangles looks
// (Material) is render's; a mesh only holds it.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"

namespace sg {

struct Material;

// A run of a mesh's triangles drawn with one material of the model it came from.
struct SubMesh {
  int firstIndex = 0;  // into Mesh::triangles
  int indexCount = 0;
  std::shared_ptr<const Material> material;  // never empty in a loaded model
};

// Up to four bones that move a vertex, with weights that add up to 1.
struct BoneWeights {
  glm::ivec4 bones{0, 0, 0, 0};  // into Mesh::bindPoses
  Vector4 weights{0, 0, 0, 0};
};

// Triangle mesh data, shared between the components that show or collide with it.
// A triangle faces the side its normal Cross(b - a, c - a) points to; primitives face outward.
struct Mesh {
  static constexpr const char* assetTypeName = "Mesh";
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<int> triangles;  // three vertex indices per triangle
  // Encloses a volume with every face outward, so that from outside its back faces are hidden
  // and drawing may skip them.
  bool closed = false;
  // A model's: its triangles in runs, each with the model's material (empty: the whole mesh
  // with the renderer's material).
  std::vector<SubMesh> subMeshes;
  // A skinned mesh's, per vertex; with, per bone, its name, the matrix from the mesh's space to
  // the bone's when the skin was bound, and the bone's own place at rest in the mesh's space
  // (where the file's skeleton stands). Empty for a rigid mesh.
  std::vector<BoneWeights> boneWeights;
  std::vector<std::string> boneNames;
  std::vector<Matrix4> bindPoses;
  std::vector<Matrix4> boneRests;
  static constexpr int maxBones = 32;  // of one skin: what the shaders hold
  // Loaded from a file and shared: never changed in place (MeshFilter::MutableMesh copies it),
  // so drawing need not look for changes.
  bool readOnly = false;

  Bounds ComputeBounds() const;
  void RecalculateNormals();
  bool Skinned() const { return !boneWeights.empty(); }
  // Removes all vertex data and triangles, keeping the name; what is left encloses nothing.
  void Clear();
};

}  // namespace sg
