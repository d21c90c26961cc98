/*
 * Builds a static triangle-mesh shape from a shared Mesh. SetMesh only stores the pointer and
 * flags the shape; BuildShape checks the data and then makes a scaled copy that lives inside the
 * shape. Edits made to the Mesh in place therefore do not alter a shape already built.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/physics/BulletSupport.h"

namespace sg {
namespace {

// The mesh's triangles at one scale, in the layout Bullet reads.
struct ScaledTriangles {
  ScaledTriangles(const Mesh& mesh, const Vector3& scale) : indices(mesh.triangles) {
    vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& v : mesh.vertices) {
      Vector3 s = v * scale;
      vertices.insert(vertices.end(), {s.x, s.y, s.z});
    }
    // A mirroring scale turns the triangles over; keep their front sides where they were.
    if (scale.x * scale.y * scale.z < 0)
      for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
    // Bullet receives raw pointers into both vectors, so they must not be resized after this
    // point, nor the object copied. Strides are in bytes: 12 indices make 4 triangles, each
    // starting 3 ints after the last.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    array.addIndexedMesh(part, PHY_INTEGER);
  }
  std::vector<float> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};

// Bullet's triangle-mesh shape only points at its triangles; this one owns them.
class OwnedMeshShape final : private ScaledTriangles, public btBvhTriangleMeshShape {
 public:
  // Base order matters: ScaledTriangles is constructed first, so `array` is filled before Bullet's
  // constructor reads it to build its tree, and it is destroyed last.
  OwnedMeshShape(const Mesh& mesh, const Vector3& scale)
      : ScaledTriangles(mesh, scale), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::shared_ptr<Mesh> value) {
  // Assigning the same mesh again still flags the shape, which lets a rebuild pick up edits made
  // in place.
  mesh = std::move(value);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale) {
  // Having no mesh is an ordinary state and stays silent; only an unusable mesh is logged.
  if (!mesh) return nullptr;
  auto refuse = [&](const std::string& why) {
    GetWorld().log.Error("\"{}\": MeshCollider cannot use mesh \"{}\": {}; it does not collide", Owner().Path(),
                         mesh->name, why);
    return nullptr;
  };
  if (mesh->triangles.empty() || mesh->triangles.size() % 3 != 0)
    return refuse(fmt::format("it has {} triangle indices, not a positive multiple of 3", mesh->triangles.size()));
  // Bullet looks vertices up by these indices, so a bad one would read outside the copied array.
  // With 4 vertices, 0 to 3 pass and 4 is refused.
  for (int i : mesh->triangles)
    if (i < 0 || i >= static_cast<int>(mesh->vertices.size()))
      return refuse(fmt::format("triangle index {} is outside its {} vertices", i, mesh->vertices.size()));
  for (const Vector3& v : mesh->vertices)
    if (!AllFinite(v)) return refuse("a vertex is not finite");
  return std::make_unique<OwnedMeshShape>(*mesh, scale);
}

SG_COMPONENT(MeshCollider, Collider) { t.Property("mesh", &MeshCollider::GetMesh, &MeshCollider::SetMesh); }

}  // namespace sg
