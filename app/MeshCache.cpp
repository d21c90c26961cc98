/*
 * Keeps one set of GPU buffers per mesh address and refills it when the mesh's data changes. Get
 * creates or refreshes an entry and stamps it with the current frame number; EndFrame frees the
 * entries without that stamp and moves the number on. Calls that touch the buffers, the destructor
 * included, need the GL context to be current.
 */
#include "app/MeshCache.h"

#include <cstddef>
#include <vector>

namespace sg::app {

namespace {

struct Vertex {
  float position[3];
  float normal[3];
  float color[4];
  float uv[2];
};

bool SameData(const Mesh& a, const Mesh& b) {
  return a.closed == b.closed && a.vertices == b.vertices && a.normals == b.normals && a.triangles == b.triangles && a.uv == b.uv &&
         a.colors == b.colors;
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [mesh, e] : entries) Free(e->gpu);
}

void MeshCache::Free(GpuMesh& gpu) {
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
  glDeleteVertexArrays(1, &gpu.vertexArray);
  // Zeroed names make a second Free harmless, as GL ignores deletes of name 0.
  gpu = {};
}

// The comparison runs at the first request in a frame, so a change made after that is picked up in
// a later frame. The result stays valid until EndFrame drops the entry: entries are held by
// pointer, so growth of the map does not move them.
const GpuMesh& MeshCache::Get(const Mesh& mesh) {
  auto& slot = entries[&mesh];
  if (!slot) {
    slot = std::make_unique<Entry>();
    Upload(*slot, mesh);
  } else if (slot->checkedFrame != frame && !SameData(slot->uploaded, mesh)) {
    Upload(*slot, mesh);
  }
  slot->checkedFrame = frame;
  return slot->gpu;
}

void MeshCache::EndFrame() {
  std::erase_if(entries, [&](auto& item) {
    if (item.second->checkedFrame == frame) return false;
    Free(item.second->gpu);
    return true;
  });
  // Must follow the sweep, which compares stamps with the frame just drawn.
  ++frame;
}

void MeshCache::Upload(Entry& e, const Mesh& mesh) {
  // The copy is taken before normals are filled in. Keeping the completed mesh instead would make
  // one without normals look changed in each frame.
  e.uploaded = mesh;
  // Content may leave out normals; lighting needs them.
  Mesh lit = mesh;
  if (lit.normals.size() != lit.vertices.size()) lit.RecalculateNormals();

  std::vector<Vertex> vertices(mesh.vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    Vertex& v = vertices[i];
    const Vector3& p = mesh.vertices[i];
    const Vector3 n = i < lit.normals.size() ? lit.normals[i] : Vec3::up;
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{1, 1, 1, 1};
    const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{0, 0};
    v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
  }
  // Triangles naming vertices that do not exist would read outside the buffer.
  std::vector<GLuint> indices;
  indices.reserve(mesh.triangles.size());
  // Leftover indices that do not make a full triangle are ignored: with 7 indices, t takes 0 and 3
  // and the last index is skipped.
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    bool valid = true;
    for (size_t k = 0; k < 3; ++k)
      valid = valid && mesh.triangles[t + k] >= 0 && static_cast<size_t>(mesh.triangles[t + k]) < vertices.size();
    if (!valid) continue;
    for (size_t k = 0; k < 3; ++k) indices.push_back(static_cast<GLuint>(mesh.triangles[t + k]));
  }

  GpuMesh& g = e.gpu;
  // Names are made once; later uploads replace the contents of the same buffers.
  if (!g.vertexArray) {
    glGenVertexArrays(1, &g.vertexArray);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
  }
  // Bound before the rest because the vertex array records the index buffer and the attribute
  // layout.
  glBindVertexArray(g.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_DYNAMIC_DRAW);
  auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attribute(positionAttribute, 3, offsetof(Vertex, position));
  attribute(normalAttribute, 3, offsetof(Vertex, normal));
  attribute(colorAttribute, 4, offsetof(Vertex, color));
  attribute(uvAttribute, 2, offsetof(Vertex, uv));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(indices.size());
  g.closed = mesh.closed;
}

}  // namespace sg::app
