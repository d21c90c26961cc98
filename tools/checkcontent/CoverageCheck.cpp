/*
 * Looks for solid boxes that a player could bump into or stand on without seeing anything there.
 * CheckCoverage first gathers the solidly drawn triangles into a grid, then lays probe points over
 * the faces of each fixed box and sends a short ray back at the face from outside. A probe that
 * meets no triangle is bare, and the bare probes of a box are joined into one message for the
 * caller. The triangles are a snapshot, taken anew on each call, so objects must be switched on
 * before it.
 */
#include "tools/checkcontent/CoverageCheck.h"

#include <fmt/format.h>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace sg::check {

namespace {

constexpr float edgeInset = 0.1f;      // probes keep this far from a face's edges
constexpr float againstSolid = 0.05f;  // a face with a solid this close outside it is hidden

struct Triangle {
  Vector3 a, b, c;
};

// Two-sided ray and triangle (Möller and Trumbore): whether it is met within `length`. A ray
// along the edge two triangles share meets both, not neither.
constexpr float edgeSlack = 1e-4f;
bool Meets(const Triangle& t, const Vector3& origin, const Vector3& dir, float length) {
  Vector3 e1 = t.b - t.a, e2 = t.c - t.a;
  Vector3 p = Cross(dir, e2);
  float det = Dot(e1, p);
  // The ray runs along the triangle's plane, or the triangle has no area. The sign of det is not
  // looked at, which is what makes the test two-sided.
  if (std::fabs(det) < 1e-9f) return false;
  Vector3 s = origin - t.a;
  float u = Dot(s, p) / det;
  if (u < -edgeSlack || u > 1 + edgeSlack) return false;
  Vector3 q = Cross(s, e1);
  float v = Dot(dir, q) / det;
  if (v < -edgeSlack || u + v > 1 + edgeSlack) return false;
  // Distance in multiples of dir, so dir must have unit length for `length` to be in metres.
  float along = Dot(e2, q) / det;
  return along >= 0 && along <= length;
}

// Every triangle drawn solid, in world space, filed by the grid cells its box touches.
class DrawnSurfaces {
 public:
  explicit DrawnSurfaces(World& world) {
    for (Renderer* r : world.System<RenderSystem>().Renderers()) {
      const Mesh* mesh = r->DrawnMesh();
      if (!mesh || !r->material.IsSolid()) continue;
      Matrix4 m = r->GetTransform().LocalToWorldMatrix();
      // An incomplete triple at the end of the index list is left out.
      for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
        auto at = [&](size_t k) { return Vector3(m * Vector4(mesh->vertices[mesh->triangles[i + k]], 1)); };
        Add({at(0), at(1), at(2)});
      }
    }
  }

  // Looks in the cells that the ray's bounding box touches. A triangle filed in several of them
  // may come up more than once, which does not matter for a yes or no.
  bool Meets(const Vector3& origin, const Vector3& dir, float length) const {
    Vector3 end = origin + dir * length;
    bool met = false;
    Visit(glm::min(origin, end), glm::max(origin, end),
          [&](int index) { met = met || check::Meets(triangles[index], origin, dir, length); });
    return met;
  }

 private:
  static constexpr float cell = 2.0f;  // metres

  // Packs three cell numbers into 21 bits each; the mask turns -1 into 2097151, so negative cells
  // get keys too. Should two far cells share a key, the exact ray test still sorts their triangles
  // out.
  static long long Key(int x, int y, int z) {
    return (static_cast<long long>(x & 0x1FFFFF) << 42) | (static_cast<long long>(y & 0x1FFFFF) << 21) | (z & 0x1FFFFF);
  }
  template <class F>
  void Cells(const Vector3& low, const Vector3& high, F&& visit) const {
    // Floor, not truncation: -0.5 m lies in cell -1 and 0.5 m in cell 0.
    glm::ivec3 a(glm::floor(low / cell)), b(glm::floor(high / cell));
    for (int x = a.x; x <= b.x; ++x)
      for (int y = a.y; y <= b.y; ++y)
        for (int z = a.z; z <= b.z; ++z) visit(Key(x, y, z));
  }
  void Add(const Triangle& t) {
    int index = static_cast<int>(triangles.size());
    triangles.push_back(t);
    Cells(glm::min(t.a, glm::min(t.b, t.c)), glm::max(t.a, glm::max(t.b, t.c)),
          [&](long long key) { cells[key].push_back(index); });
  }
  template <class F>
  void Visit(const Vector3& low, const Vector3& high, F&& visit) const {
    Cells(low, high, [&](long long key) {
      auto it = cells.find(key);
      if (it != cells.end())
        for (int index : it->second) visit(index);
    });
  }

  std::vector<Triangle> triangles;
  std::unordered_map<long long, std::vector<int>> cells;
};

bool Below(const SceneObject& o, const SceneObject* root) {
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
    if (&t->Owner() == root) return true;
  return false;
}

// The names follow the box's own axes, so on a turned box "top" is its local +Y face, wherever
// that points.
const char* FaceName(int axis, int sign) {
  static const char* names[3][2] = {{"-X side", "+X side"}, {"underside", "top"}, {"-Z side", "+Z side"}};
  return names[axis][sign > 0];
}

}  // namespace

void CheckCoverage(World& world, const SceneObject* root,
                   const std::function<void(const SceneObject&, const std::string&)>& add, CoverageLimits limits) {
  DrawnSurfaces drawn(world);
  PhysicsWorld& physics = world.System<PhysicsWorld>();
  for (BoxCollider* box : world.FindObjectsOfType<BoxCollider>()) {
    const SceneObject& o = box->Owner();
    // Boxes that are off, let things through or hang on a rigid body are not checked.
    if (!box->IsActiveAndEnabled() || box->IsTrigger() || box->AttachedRigidBody()) continue;
    if (root && !Below(o, root)) continue;
    Matrix4 m = o.GetTransform().LocalToWorldMatrix();
    // Takes a point in units of the box's size, where 0.5 on an axis is the face, and gives it in
    // world space.
    auto point = [&](const Vector3& local) { return Vector3(m * Vector4(box->Center() + local * box->Size(), 1)); };
    std::string faults;
    for (int axis = 0; axis < 3; ++axis)
      for (int sign = -1; sign <= 1; sign += 2) {
        Vector3 unit{0};
        unit[axis] = 0.5f * sign;
        Vector3 centre = point(unit);
        Vector3 normal = Normalized(centre - point(Vector3{0}));
        if (normal.y < -0.5f) continue;  // nobody stands under a box or runs into it from below
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        Vector3 uEdge{0}, vEdge{0};
        uEdge[u] = 1;
        vEdge[v] = 1;
        // Measured in world space, so the object's scale is included and probe spacing is in
        // metres.
        float uLength = Magnitude(point(uEdge) - point(Vector3{0})),
              vLength = Magnitude(point(vEdge) - point(Vector3{0}));
        // Steps, not points: a 2 m edge with a spacing of 0.5 gives 1.8 / 0.5 = 3.6, so 4 steps
        // and 5 probes, 0.45 m apart.
        int nu = std::max(1, static_cast<int>(std::ceil((uLength - 2 * edgeInset) / limits.spacing)));
        int nv = std::max(1, static_cast<int>(std::ceil((vLength - 2 * edgeInset) / limits.spacing)));
        float reach = normal.y > 0.5f ? limits.topReach : limits.sideReach;
        int probes = 0, bare = 0;
        Vector3 firstBare{0};
        for (int i = 0; i <= nu; ++i)
          for (int j = 0; j <= nv; ++j) {
            // From the inset edge to the other, in the face's own units (-0.5 to 0.5).
            float su = uLength > 2 * edgeInset ? (edgeInset + (uLength - 2 * edgeInset) * i / nu) / uLength - 0.5f : 0;
            float sv = vLength > 2 * edgeInset ? (edgeInset + (vLength - 2 * edgeInset) * j / nv) / vLength - 0.5f : 0;
            Vector3 local = unit;
            local[u] = su;
            local[v] = sv;
            Vector3 p = point(local);
            bool hidden = false;
            // A small sphere just outside the face finds a neighbouring solid. The player cannot
            // reach such a point, so it does not count as a probe.
            for (Collider* other : physics.OverlapSphere(p + normal * againstSolid, 0.01f))
              hidden = hidden || (other != box && !other->IsTrigger());
            if (hidden) continue;
            ++probes;
            // The ray starts `reach` outside and ends `sinkTolerance` behind the face, so the
            // drawn surface may stand out or lie in by that much.
            if (!drawn.Meets(p + normal * reach, -normal, reach + limits.sinkTolerance)) {
              if (bare++ == 0) firstBare = p;
            }
          }
        // Faces with bare probes are joined by "; ", so the caller hears of a box once, with the
        // first bare point of each such face to find it by.
        if (bare)
          faults += fmt::format("{}{} at {} of {} points, first ({:.1f}, {:.1f}, {:.1f})", faults.empty() ? "" : "; ",
                                FaceName(axis, sign), bare, probes, firstBare.x, firstBare.y, firstBare.z);
      }
    if (!faults.empty()) add(o, "the solid box is not drawn where a player meets it: " + faults);
  }
}

}  // namespace sg::check
