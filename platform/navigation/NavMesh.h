#pragma once
// The navigation mesh: baked from triangles with Recast, searched with Detour.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace sg {

class NavMeshSurfaces;

// Area masks: bit i lets a path cross area i. The walkable surface is area 0; links carry their own.
inline constexpr int AllAreas = -1;
inline constexpr int WalkableArea = 0;
inline constexpr int MaxAreas = 16;  // Detour keeps area bits in 16-bit polygon flags

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<Vector3> corners;  // start point, turns, end point
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void ClearCorners() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

struct NavMeshHit {
  Vector3 position{0, 0, 0};
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

// A jump, drop or step joining two places on the mesh.
struct NavMeshLink {
  Vector3 start{0, 0, 0};
  Vector3 end{0, 0, 0};
  bool biDirectional = true;
  int area = WalkableArea;
};

// A closed shape whose inside is never walkable. Voxelising marks only surfaces, so the floor
// under a box would otherwise become an island inside it.
struct NavMeshSolid {
  Matrix4 worldToLocal{1.0f};
  Vector3 center{0, 0, 0};    // in local space
  Vector3 halfSize{0, 0, 0};  // a box's half extents; for a capsule x is the radius, y the half segment
  bool capsule = false;
  Vector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};  // world space
  bool Contains(const Vector3& world, float topMargin, float bottomMargin) const;
};

// What a bake reads: triangles in world space (each one walkable when cross(b - a, c - a) points
// up within the slope limit), the solids they close, and the links between places.
struct NavMeshSources {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<NavMeshSolid> solids;
  std::vector<NavMeshLink> links;

  void AddTriangles(const std::vector<Vector3>& localVertices, const std::vector<int>& localTriangles,
                    const Matrix4& toWorld);
  // A box, solid, axis-aligned in the space of `toWorld`.
  void AddBox(const Vector3& center, const Vector3& size, const Matrix4& toWorld);
  // A solid capsule along local y (a sphere when height <= 2 radius), as a coarse polyhedron.
  void AddCapsule(const Vector3& center, float radius, float height, const Matrix4& toWorld);
};

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxSlope = 45.0f;   // degrees
  float stepHeight = 0.4f;  // highest ledge an agent steps onto
  float cellSize =
      0.5f;  // voxel width at most (finer where ramps need it); the bake time grows with the square of its inverse
};

class NavMesh {
 public:
  // Null with a message in `error` when the settings are out of range or nothing walkable is found.
  static std::unique_ptr<NavMesh> Bake(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                                       std::string* error);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Corners of the shortest path over the areas in `areaMask`. False (and PathInvalid) when either
  // end is off the mesh; true with PathPartial when the path stops at the reachable point nearest `to`.
  bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;
  // The point of the mesh nearest `point` within `maxDistance`.
  bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit) const;

  const NavMeshBuildSettings& Settings() const { return settings; }  // with the cell size the bake used
  int PolygonCount() const;
  // How far from a point the mesh is searched for the point's place on it.
  Vector3 QueryExtents() const;
  // The mesh point nearest `point` no further off than `extents` on any axis, and its polygon.
  bool Nearest(const Vector3& point, const Vector3& extents, int areaMask, Vector3* nearest,
               unsigned int* polygon = nullptr) const;

  // The height of the walkable surface under `point` nearest its height (the mesh itself lies
  // up to a few centimetres off the surfaces it was baked from). False when none is near.
  bool GroundHeight(const Vector3& point, float* height) const;

  dtNavMesh& Detour() const { return *mesh; }
  dtNavMeshQuery& Query() const { return *query; }  // one thread, one query at a time

 private:
  NavMesh() = default;
  NavMeshBuildSettings settings;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  std::unique_ptr<NavMeshSurfaces> surfaces;
  float surfaceReach = 0;  // how far off its surface the mesh may lie
};

}  // namespace sg
