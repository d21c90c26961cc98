/*
 * Keeps one set of OpenGL buffers for each mesh asked for and uploads its data again when it has
 * changed. Get finds or makes the entry and marks it with the current frame number; EndFrame frees
 * the entries without that mark and moves the number on. So Get belongs before EndFrame in each
 * frame, and the reference it returns holds until the entry is freed. An OpenGL context must be
 * current for all of it, the destructor included.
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

// A skinned vertex's bones, beside its vertex in a second buffer.
struct Skin {
  float bones[4];
  float weights[4];
};

}  // namespace

// A read-only mesh is known by its name and size: one at the address of a freed one is another.
bool MeshCache::SameData(const Entry& e, const Mesh& b) {
  const Mesh& a = e.uploaded;
  if (b.readOnly)
    return e.readOnly && a.name == b.name && e.vertexCount == b.vertices.size() && e.indexCount == b.triangles.size();
  return !e.readOnly && a.closed == b.closed && a.vertices == b.vertices && a.normals == b.normals &&
         a.triangles == b.triangles && a.uv == b.uv && a.colors == b.colors &&
         a.boneWeights.size() == b.boneWeights.size();
}

MeshCache::~MeshCache() {
  for (auto& [mesh, e] : entries) Free(e->gpu);
}

void MeshCache::Free(GpuMesh& gpu) {
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
  glDeleteBuffers(1, &gpu.skinBuffer);
  glDeleteVertexArrays(1, &gpu.vertexArray);
  // Back to zero names, which the glDelete calls ignore; a mesh without bones has a zero
  // skinBuffer all along.
  gpu = {};
}

const GpuMesh& MeshCache::Get(const Mesh& mesh) {
  auto& slot = entries[&mesh];
  if (!slot) {
    slot = std::make_unique<Entry>();
    Upload(*slot, mesh);
  } else if (slot->checkedFrame != frame && !SameData(*slot, mesh)) {
    Upload(*slot, mesh);
  }
  // Renderers sharing a mesh cost one comparison a frame. A change made after the first Get of a
  // frame is picked up in the next one.
  slot->checkedFrame = frame;
  return slot->gpu;
}

void MeshCache::EndFrame() {
  std::erase_if(entries, [&](auto& item) {
    if (item.second->checkedFrame == frame) return false;
    // The buffers must go before erase_if drops the entry, since nothing else knows their names.
    Free(item.second->gpu);
    return true;
  });
  ++frame;
}

void MeshCache::Upload(Entry& e, const Mesh& mesh) {
  e.readOnly = mesh.readOnly;
  e.vertexCount = mesh.vertices.size();
  e.indexCount = mesh.triangles.size();
  // The name and the two counts are all SameData reads for a read-only mesh, so its vertices need
  // not be kept a second time.
  if (mesh.readOnly)
    e.uploaded.name = mesh.name;
  else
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
  // Triangles naming vertices that do not exist would read outside the buffer: they are drawn
  // as nothing, keeping the places where a mesh's parts begin.
  std::vector<GLuint> indices(mesh.triangles.size() / 3 * 3, 0);
  // An incomplete last triangle is dropped: 7 indices make 7 / 3 * 3 = 6. A triangle with a bad
  // index keeps its three zeros, one vertex named three times, which covers no area.
  for (size_t t = 0; t < indices.size(); t += 3) {
    bool valid = true;
    for (size_t k = 0; k < 3; ++k)
      valid = valid && mesh.triangles[t + k] >= 0 && static_cast<size_t>(mesh.triangles[t + k]) < vertices.size();
    if (!valid) continue;
    for (size_t k = 0; k < 3; ++k) indices[t + k] = static_cast<GLuint>(mesh.triangles[t + k]);
  }

  GpuMesh& g = e.gpu;
  // A later upload refills the same buffers, so the names already handed out stay good.
  if (!g.vertexArray) {
    glGenVertexArrays(1, &g.vertexArray);
    glGenBuffers(1, &g.vertexBuffer);
    glGenBuffers(1, &g.indexBuffer);
  }
  glBindVertexArray(g.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_DYNAMIC_DRAW);
  // The vertex array records this binding, so it must be bound by now.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_DYNAMIC_DRAW);
  auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  // Each attribute takes the buffer bound to GL_ARRAY_BUFFER at this moment, so these come before
  // the skin buffer is bound.
  attribute(positionAttribute, 3, offsetof(Vertex, position));
  attribute(normalAttribute, 3, offsetof(Vertex, normal));
  attribute(colorAttribute, 4, offsetof(Vertex, color));
  attribute(uvAttribute, 2, offsetof(Vertex, uv));
  if (mesh.boneWeights.size() == mesh.vertices.size()) {
    std::vector<Skin> skin(mesh.vertices.size());
    for (size_t i = 0; i < skin.size(); ++i) {
      const BoneWeights& w = mesh.boneWeights[i];
      skin[i] = {{static_cast<float>(w.bones.x), static_cast<float>(w.bones.y), static_cast<float>(w.bones.z),
                  static_cast<float>(w.bones.w)},
                 {w.weights.x, w.weights.y, w.weights.z, w.weights.w}};
    }
    if (!g.skinBuffer) glGenBuffers(1, &g.skinBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.skinBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(Skin)), skin.data(), GL_STATIC_DRAW);
    auto skinAttribute = [](GLuint index, size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(Skin), reinterpret_cast<const void*>(offset));
    };
    skinAttribute(bonesAttribute, offsetof(Skin, bones));
    skinAttribute(weightsAttribute, offsetof(Skin, weights));
    g.skinned = true;
  }
  // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(indices.size());
  g.closed = mesh.closed;
}

}  // namespace sg::app
