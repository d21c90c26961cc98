#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/geometry/Mesh.h"

namespace sg {

// A glTF 2.0 file: content/models/FILE.glb, or FILE.gltf with its buffers and images inside
// content/. Scenes name one of its meshes as "models/FILE.glb#NODE", NODE being the node that
// holds the mesh (the object's name in Blender). A rigid mesh comes with its node's place in the
// file baked in; a skinned one stays in the space of its skin, whose bones place it.
class Model {
 public:
  // What one file may hold; more is refused, as a file that would take the game down.
  static constexpr size_t maxFileBytes = 64u << 20;
  static constexpr size_t maxVertices = 1u << 18;  // of one mesh
  static constexpr size_t maxPixels = 1u << 26;    // of all its images: four of 4096 x 4096

  // Null, with the file and what is wrong with it in `error`. Buffers and images outside the
  // file must lie inside `contentRoot`.
  static std::shared_ptr<Model> Load(const std::filesystem::path& file, const std::filesystem::path& contentRoot,
                                     std::string name, std::string* error);
  // "models/FILE.glb" (or .gltf) from the world's content, loaded once per world.
  static std::shared_ptr<Model> Find(World& world, const std::string& name, std::string* error);
  // "models/FILE.glb#NODE": the mesh, or null with what is missing (the file, or the node with
  // the names the file does have).
  static std::shared_ptr<Mesh> FindMesh(World& world, const std::string& reference, std::string* error);

  const std::string& Name() const { return name; }
  // Null when no node of that name holds a mesh.
  std::shared_ptr<Mesh> MeshOf(const std::string& node) const;
  // The nodes that hold a mesh, in name order.
  std::vector<std::string> MeshNodes() const;

 private:
  friend class ModelReader;
  std::string name;
  std::map<std::string, std::shared_ptr<Mesh>> meshes;  // by node name
};

}  // namespace sg
