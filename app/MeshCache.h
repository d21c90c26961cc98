#pragma once
#include <memory>
#include <unordered_map>

#include "app/Gl.h"
#include "platform/geometry/Mesh.h"

namespace sg::app {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLuint skinBuffer = 0;  // a skinned mesh's bones and weights
  GLsizei indexCount = 0;
  bool skinned = false;
  bool closed = false;  // back faces never show from outside
};

// Vertex buffers for the meshes being drawn. Game code may rebuild a mesh in place (a trail, a
// ribbon), so each mesh's data is compared with the copy last uploaded, once per frame; a mesh
// loaded from a file never changes and is uploaded once.
class MeshCache {
 public:
  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& Get(const Mesh& mesh);
  // Frees the buffers of meshes that were not drawn this frame.
  void EndFrame();

  // Attribute locations the shaders declare.
  static constexpr GLuint positionAttribute = 0, normalAttribute = 1, colorAttribute = 2, uvAttribute = 3,
                          bonesAttribute = 4, weightsAttribute = 5;

 private:
  struct Entry {
    GpuMesh gpu;
    Mesh uploaded;  // what the buffers hold, to notice changes (a read-only mesh's name only)
    bool readOnly = false;
    size_t vertexCount = 0, indexCount = 0;
    long long checkedFrame = -1;
  };
  static bool SameData(const Entry& e, const Mesh& mesh);
  void Upload(Entry& e, const Mesh& mesh);
  static void Free(GpuMesh& gpu);

  std::unordered_map<const Mesh*, std::unique_ptr<Entry>> entries;
  long long frame = 0;
};

}  // namespace sg::app
