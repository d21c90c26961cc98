/*
 * Bakes small hand-built sets of boxes, capsules and links with NavMesh::Bake, without a world,
 * and checks the paths, nearest points and error texts that come back. Each test fills a
 * NavMeshSources, bakes it once per case, then queries the mesh through CalculatePath or
 * SamplePosition. A query's return value and its path status are separate: a goal that is on the
 * mesh but cannot be reached still returns true, with PathPartial, while a point off the mesh
 * returns false with PathInvalid.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"
#include "platform/navigation/NavMesh.h"

namespace sg::test {
namespace {

// Returns null when the bake fails, so callers assert on the result before using it. It uses
// EXPECT because gtest's ASSERT macros return void and cannot stand in a function with a result.
std::unique_ptr<NavMesh> BakeOrNull(const NavMeshSources& s, NavMeshBuildSettings settings = {}) {
  std::string error;
  auto mesh = NavMesh::Bake(s, settings, &error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

// A 20 x 20 m floor with a 4 x 4 x 4 m block in the middle (its top is too far up to count as near).
NavMeshSources FloorWithBlock() {
  NavMeshSources s;
  AddFloor(s, 0, 0, 20, 20);
  // Centred at y = 2 and 4 m tall, the block rests on the floor from y = 0 to 4 and covers x and z
  // from -2 to 2.
  s.AddBox({0, 2, 0}, {4, 4, 4}, Matrix4(1.0f));
  return s;
}

bool InsideBlock(const Vector3& p, float margin) { return std::fabs(p.x) < 2 + margin && std::fabs(p.z) < 2 + margin; }

TEST(NavMeshTest, OpenFloorGivesAStraightPath) {
  NavMeshSources s;
  AddFloor(s, 0, 0, 20, 20);
  auto mesh = BakeOrNull(s);
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({-5, 0, -5}, {5, 0, 5}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_EQ(path.corners.size(), 2u);
  EXPECT_NEAR(path.corners[0].x, -5, 0.05);
  EXPECT_NEAR(path.corners[1].z, 5, 0.05);
  EXPECT_NEAR(path.corners[1].y, 0, 0.2);
}

TEST(NavMeshTest, PathsGoAroundObstaclesKeepingTheAgentRadius) {
  auto mesh = BakeOrNull(FloorWithBlock());
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  // Both ends lie at z = 0.5, so the straight line would cut the block between x = -2 and 2. A
  // complete path therefore needs at least one corner between its two ends.
  ASSERT_TRUE(mesh->CalculatePath({-8, 0, 0.5f}, {8, 0, 0.5f}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GT(path.corners.size(), 2u);
  for (const Vector3& c : path.corners) EXPECT_FALSE(InsideBlock(c, 0.4f)) << c.x << " " << c.z;
  // Every leg stays clear of the block too.
  for (size_t i = 1; i < path.corners.size(); ++i)
    for (float f = 0; f <= 1; f += 0.05f)
      EXPECT_FALSE(InsideBlock(Lerp(path.corners[i - 1], path.corners[i], f), 0.3f));
}

TEST(NavMeshTest, PointsOffTheMeshGiveNoPath) {
  auto mesh = BakeOrNull(FloorWithBlock());
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  // A stale corner is put in first, to show that a failed query empties the path it was given.
  path.corners = {{1, 2, 3}};
  EXPECT_FALSE(mesh->CalculatePath({-8, 0, 0}, {40, 0, 0}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_FALSE(mesh->CalculatePath({0, 0, 0}, {8, 0, 0}, AllAreas, path)) << "inside the block is off the mesh";
}

TEST(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
  auto mesh = BakeOrNull(FloorWithBlock());
  ASSERT_TRUE(mesh);
  NavMeshHit hit;
  ASSERT_TRUE(mesh->SamplePosition({5, 1, 5}, 1.5f, AllAreas, hit));
  EXPECT_NEAR(hit.position.x, 5, 0.05);
  EXPECT_NEAR(hit.position.y, 0, 0.2);
  EXPECT_NEAR(hit.distance, 1, 0.2);
  // The floor is now 3 m below the point, beyond the 1.5 m reach. The same hit was filled by the
  // query above, so the failure must also reset its flag.
  EXPECT_FALSE(mesh->SamplePosition({5, 3, 5}, 1.5f, AllAreas, hit));
  EXPECT_FALSE(hit.hit);
}

struct SlopeCase {
  float degrees;
  bool walkable;
};
class SlopeTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeTest, RampsSteeperThanTheMaximumAreNotWalked) {
  // A 10 m ramp alone: either it bakes into a mesh or there is nothing walkable.
  NavMeshSources s;
  float a = GetParam().degrees * Deg2Rad;
  Matrix4 tilt = glm::rotate(Matrix4(1.0f), a, Vector3(1, 0, 0));
  s.AddBox({0, -0.25f, 0}, {10, 0.5f, 10}, tilt);
  std::string error;
  auto mesh = NavMesh::Bake(s, {}, &error);
  EXPECT_EQ(mesh != nullptr, GetParam().walkable) << error;
  if (!GetParam().walkable) {
    EXPECT_NE(error.find("no walkable surface"), std::string::npos) << error;
  }
}
INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{0, true}, SlopeCase{30, true}, SlopeCase{60, false}));

TEST(NavMeshTest, StepsUpToTheStepHeightJoinTheFloor) {
  for (float step : {0.3f, 0.6f}) {
    NavMeshSources s;
    AddFloor(s, 0, 0, 10, 10);
    // The first floor ends at x = 5 and this one covers x = 5 to 11, so they meet edge to edge and
    // only the height differs. A 0.3 m step joins them and a 0.6 m step does not.
    AddFloor(s, 8, 0, 6, 10, step);
    auto mesh = BakeOrNull(s);
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-3, 0, 0}, {9, step, 0}, AllAreas, path));
    EXPECT_EQ(path.status, step < 0.4f ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial) << step;
  }
}

TEST(NavMeshTest, LinksJoinIslandsWithinTheirAreaMaskAndDirection) {
  NavMeshSources s;
  AddFloor(s, -6, 0, 8, 8);
  AddFloor(s, 6, 0, 8, 8);
  // The floors end at x = -2 and x = 2, leaving a 4 m gap. Each link end lies 0.5 m inside its
  // floor's edge. The false makes the link one-way and the 3 is its area, matched by bit 1 << 3 of
  // the mask below.
  s.links.push_back({{-2.5f, 0, 0}, {2.5f, 0, 0}, false, 3});
  auto mesh = BakeOrNull(s);
  ASSERT_TRUE(mesh);
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_TRUE(mesh->CalculatePath({-6, 0, 0}, {6, 0, 0}, AllAreas & ~(1 << 3), path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << "the link's area is masked out";
  ASSERT_TRUE(mesh->CalculatePath({6, 0, 0}, {-6, 0, 0}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial) << "a one-way link is not walked backwards";
}

struct BadBake {
  const char* what;
  NavMeshBuildSettings settings;
  int badIndex;  // a triangle index to break, or -1
  const char* message;
};
class BadBakeTest : public ::testing::TestWithParam<BadBake> {};

TEST_P(BadBakeTest, SaysWhatIsWrong) {
  NavMeshSources s;
  AddFloor(s, 0, 0, 10, 10);
  // A single box has 8 vertices, numbered 0 to 7, so index 99 points past them.
  if (GetParam().badIndex >= 0) s.triangles[0] = GetParam().badIndex;
  std::string error;
  EXPECT_FALSE(NavMesh::Bake(s, GetParam().settings, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}
INSTANTIATE_TEST_SUITE_P(
    Errors, BadBakeTest,
    ::testing::Values(BadBake{"radius", {0, 2, 45, 0.4f, 0.2f}, -1, "agent radius 0 must be above 0"},
                      BadBake{"slope", {0.5f, 2, 90, 0.4f, 0.2f}, -1, "maximum slope 90"},
                      BadBake{"cell", {0.5f, 2, 45, 0.4f, -1}, -1, "cell size -1"},
                      BadBake{"tiny cells", {0.5f, 2, 45, 0.4f, 0.001f}, -1, "raise the cell size"},
                      BadBake{"index", {}, 99, "triangle index 99 is outside the 8 vertices"}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in a parameter name, so "tiny cells"
      // becomes "tinycells".
      std::string n = info.param.what;
      std::erase(n, ' ');
      return n;
    });

TEST(NavMeshTest, NothingToBakeIsAnError) {
  std::string error;
  EXPECT_FALSE(NavMesh::Bake({}, {}, &error));
  EXPECT_NE(error.find("no geometry"), std::string::npos);
}

TEST(NavMeshTest, CapsulesAndSpheresAreObstacles) {
  NavMeshSources s;
  AddFloor(s, 0, 0, 20, 20);
  s.AddCapsule({0, 1, 0}, 1.5f, 2, Matrix4(1.0f));  // a sphere
  s.AddCapsule({0, 1, 6}, 1.0f, 4, Matrix4(1.0f));  // a standing capsule
  auto mesh = BakeOrNull(s);
  ASSERT_TRUE(mesh);
  NavMeshHit hit;
  EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.5f, AllAreas, hit));
  EXPECT_FALSE(mesh->SamplePosition({0, 0, 6}, 0.5f, AllAreas, hit));
  // The sphere reaches z = 1.5 and the capsule starts at z = 5, so z = 3 is open floor between
  // them. This shows that the two misses above come from the shapes and not from a missing floor.
  EXPECT_TRUE(mesh->SamplePosition({0, 0, 3}, 0.5f, AllAreas, hit));
}

}  // namespace
}  // namespace sg::test
