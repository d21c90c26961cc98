/*
 * Checks the built-in shapes as geometry, then as meshes that scene files name. The first tests
 * call the builders directly and test sizes, index ranges and which way the triangles face. The
 * scene tests write a one-object scene, load it into the fixture's world and look at the
 * components that result. They also pin down sharing: components naming the same primitive hold
 * one mesh, and a filter gets its own copy when it asks for a mutable one.
 */
#include "core/Fixture.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace sg {
namespace {

struct PrimitiveCase {
  const char* name;
  // Takes no arguments, so each row builds its shape at the default size; lambdas without captures
  // convert to this plain function pointer.
  std::shared_ptr<Mesh> (*make)();
  Vector3 extents;
  Vector3 inside;  // every triangle faces away from this point
};

// Extents are half sizes, so the box is 1 a side and the plane 10 × 10. The plane has no inside,
// so its point lies 1 below it: a point in the plane itself would make the facing test's dot
// product 0, which fails.
const PrimitiveCase primitiveCases[] = {
    {"primitive:box", [] { return Primitives::Box(); }, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
    {"primitive:sphere", [] { return Primitives::Sphere(); }, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
    {"primitive:capsule", [] { return Primitives::Capsule(); }, {0.5f, 1, 0.5f}, {0, 0, 0}},
    {"primitive:cylinder", [] { return Primitives::Cylinder(); }, {0.5f, 1, 0.5f}, {0, 0, 0}},
    {"primitive:plane", [] { return Primitives::Plane(); }, {5, 0, 5}, {0, -1, 0}},
};

TEST(PrimitivesTest, ShapesHaveTheirSizeAndFaceOutward) {
  for (const PrimitiveCase& c : primitiveCases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<Mesh> m = c.make();
    EXPECT_EQ(c.name, m->name);
    // Without triangles the loop below would check nothing and pass.
    ASSERT_FALSE(m->triangles.empty());
    EXPECT_EQ(0u, m->triangles.size() % 3);
    EXPECT_EQ(m->vertices.size(), m->normals.size());
    EXPECT_EQ(m->vertices.size(), m->uv.size());
    Bounds b = m->ComputeBounds();
    EXPECT_NEAR(0, glm::length(b.center), 1e-5f);
    EXPECT_NEAR(0, glm::length(b.extents - c.extents), 1e-5f);
    for (size_t i = 0; i < m->triangles.size(); i += 3) {
      int ia = m->triangles[i], ib = m->triangles[i + 1], ic = m->triangles[i + 2];
      // Indices are checked before they are used; a failed ASSERT leaves the test, so no vertex is
      // read out of range.
      ASSERT_TRUE(ia >= 0 && ib >= 0 && ic >= 0);
      ASSERT_TRUE(std::max({ia, ib, ic}) < static_cast<int>(m->vertices.size()));
      Vector3 a = m->vertices[ia], bb = m->vertices[ib], cc = m->vertices[ic];
      // The winding gives the direction of this normal. It is not normalised because only the sign
      // of the dot products matters; a triangle without area gives a zero vector and fails both
      // checks.
      Vector3 n = Cross(bb - a, cc - a);
      ASSERT_GT(Dot(n, (a + bb + cc) / 3.0f - c.inside), 0) << "triangle " << i / 3;
      ASSERT_GT(Dot(n, m->normals[ia]), 0) << "triangle " << i / 3 << " against its vertex normal";
    }
  }
}

TEST(PrimitivesTest, SizesAreParameters) {
  // Extents are half of the size passed in: {2, 3, 4} gives (1, 1.5, 2).
  EXPECT_EQ(Vector3(1, 1.5f, 2), Primitives::Box({2, 3, 4})->ComputeBounds().extents);
  EXPECT_NEAR(2, Primitives::Sphere(2)->ComputeBounds().extents.y, 1e-5f);
  // Half of the height 0.2 would be 0.1, but the round ends of radius 0.5 keep the extent at 0.5.
  EXPECT_NEAR(0.5f, Primitives::Capsule(0.5f, 0.2f)->ComputeBounds().extents.y, 1e-5f);  // never below its ends
  EXPECT_NEAR(3, Primitives::Cylinder(1, 6)->ComputeBounds().extents.y, 1e-5f);
  EXPECT_NEAR(2, Primitives::Plane({4, 8})->ComputeBounds().extents.x, 1e-5f);
}

class MeshSceneTest : public test::WorldTest {
 protected:
  // `components` is pasted between the array's brackets, so callers pass one or more JSON objects
  // separated by commas. Each call overwrites the same scene file.
  bool Load(const std::string& components, std::string* error) {
    Write("scenes/s.json", R"({"objects": [{"id": 1, "name": "A", "components": [)" + components + "]}]}");
    return world.LoadSceneNow((dir / "scenes/s.json").string(), error);
  }
};

TEST_F(MeshSceneTest, ScenesNamePrimitivesAndColours) {
  std::string error;
  ASSERT_TRUE(Load(R"({"type": "MeshRenderer", "mesh": "primitive:box", "color": [1, 0, 0], "texture": "crate"},
                      {"type": "SkinnedMeshRenderer", "mesh": "primitive:box"},
                      {"type": "MeshFilter", "mesh": "primitive:capsule"})",
                   &error))
      << error;
  SceneObject* a = world.Find("A");
  auto* r = a->GetComponent<MeshRenderer>();
  // Three numbers are enough for a colour; alpha is then 1.
  EXPECT_EQ((Color{1, 0, 0, 1}), r->material.color);
  EXPECT_EQ("crate", r->material.texture);
  // The object also has a MeshFilter holding a capsule, yet the renderer draws the mesh it names
  // itself.
  EXPECT_EQ("primitive:box", r->DrawnMesh()->name);
  EXPECT_EQ(r->mesh, a->GetComponent<SkinnedMeshRenderer>()->mesh);  // one shared copy
  EXPECT_EQ("primitive:capsule", a->GetComponent<MeshFilter>()->mesh->name);
}

TEST_F(MeshSceneTest, AnUnknownMeshStopsTheLoad) {
  std::string error;
  EXPECT_FALSE(Load(R"({"type": "MeshRenderer", "mesh": "primitive:cone"})", &error));
  EXPECT_NE(std::string::npos, error.find("s.json")) << error;
  EXPECT_NE(std::string::npos, error.find("mesh")) << error;
  EXPECT_NE(std::string::npos, error.find("unknown mesh \"primitive:cone\"")) << error;
}

TEST_F(MeshSceneTest, MutableMeshCopiesASharedMeshOnce) {
  std::string error;
  ASSERT_TRUE(Load(R"({"type": "MeshFilter", "mesh": "primitive:box"})", &error)) << error;
  auto* filter = world.Find("A")->GetComponent<MeshFilter>();
  // Holds on to the scene's mesh, so it can still be inspected once the filter has switched to its
  // own.
  std::shared_ptr<Mesh> shared = filter->mesh;
  Mesh& own = filter->MutableMesh();
  own.Clear();
  EXPECT_EQ("primitive:box", own.name);
  // 24 is four vertices for each of the box's six faces.
  EXPECT_EQ(24u, shared->vertices.size());  // the scene's copy is untouched
  EXPECT_EQ(&own, &filter->MutableMesh());  // and the filter's own copy is kept

  // A filter without a mesh gets a new empty one, which it keeps.
  MeshFilter* empty = world.CreateObject("B").AddComponent<MeshFilter>();
  EXPECT_TRUE(empty->MutableMesh().vertices.empty());
  EXPECT_NE(nullptr, empty->mesh);
}

}  // namespace
}  // namespace sg
