/*
 * Checks that baked surfaces follow the real geometry closely enough for agents to walk on it.
 * Ramp builds two floors joined by a tilted slab and also gives the exact height at any x, which
 * the walking test compares with the agent's position frame by frame. The tests bake through the
 * world's navigation system, since agents use that mesh while the frames run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavFixture.h"

namespace sg::test {
namespace {

// A ramp of `degrees` rising along +x from the floor at x = 0 to a platform, `run` metres on.
struct Ramp {
  float degrees;
  float run = 6;
  float Top() const { return run * std::tan(degrees * Deg2Rad); }
  // Clamping x makes this cover the floors as well. At 30 degrees with a run of 6, x = -4 gives 0,
  // x = 3 gives 1.73 and x = 10 gives 3.46, which is Top().
  float HeightAt(float x) const { return std::clamp(x, 0.0f, run) * std::tan(degrees * Deg2Rad); }
  void AddTo(NavMeshSources& s) const {
    AddFloor(s, -6, 0, 12, 6);
    AddFloor(s, run + 6, 0, 12, 6, Top());
    // The slab lies along the slope, so it is longer than its run: at 30 degrees, 6 / cos(30) =
    // 6.93 m.
    float a = degrees * Deg2Rad, length = run / std::cos(a);
    // A thin slab whose top face runs from (0, 0) to (run, Top()).
    Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(run * 0.5f, Top() * 0.5f, 0));
    // Rotating after the translate in this order turns the slab about its own middle, which stays
    // halfway up the ramp. The box below is centred 0.05 under that point and is 0.1 thick, so its
    // top face passes through it.
    m = glm::rotate(m, a, Vector3(0, 0, 1));
    s.AddBox({0, -0.05f, 0}, {length, 0.1f, 6}, m);
  }
};

using SurfaceTest = NavWorldTest;

struct StandCase {
  const char* name;
  float floorTop;
};
class StandTest : public NavWorldTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(StandTest, AgentsStandOnTheFloorNotAboveIt) {
  NavMeshSources s;
  AddFloor(s, 0, 0, 12, 12, GetParam().floorTop);
  AddFloor(s, 0, 0, 30, 30, -3);  // a lower floor sets where the height cells start
  BakeOrFail(s);
  NavAgent& agent = MakeAgent("Stander", {2, GetParam().floorTop, 1});
  ASSERT_TRUE(agent.IsOnNavMesh());
  agent.SetDestination({-3, GetParam().floorTop, -2});
  Frames(60);
  EXPECT_NEAR(agent.GetTransform().Position().y, GetParam().floorTop, 0.01f);
}
INSTANTIATE_TEST_SUITE_P(Floors, StandTest,
                         ::testing::Values(StandCase{"Zero", 0}, StandCase{"BetweenCells", 0.37f},
                                           StandCase{"High", 2.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RampCase {
  const char* name;
  float degrees;
  float cellSize;
};
class RampTest : public NavWorldTest, public ::testing::WithParamInterface<RampCase> {};

TEST_P(RampTest, RampsUpToTheSlopeLimitJoinAndAgentsWalkOnThem) {
  Ramp ramp{GetParam().degrees};
  NavMeshSources s;
  ramp.AddTo(s);
  NavMeshBuildSettings settings;
  settings.cellSize = GetParam().cellSize;
  BakeOrFail(s, settings);
  NavMeshPath path;
  ASSERT_TRUE(Nav().Mesh()->CalculatePath({-4, 0, 0}, {ramp.run + 4, ramp.Top(), 0}, AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "baked at " << Nav().Mesh()->Settings().cellSize << " m";
  // The bake may choose finer cells than asked for, but never coarser ones.
  EXPECT_LE(Nav().Mesh()->Settings().cellSize, GetParam().cellSize);

  NavAgent& agent = MakeAgent("Climber", {-4, 0, 0});
  agent.SetDestination({ramp.run + 4, ramp.Top(), 0});
  float worst = 0;
  // 300 frames of 1/30 s give the agent 10 s for the 14 m along x. The worst error is kept over
  // the whole walk, so a brief float or sink on the ramp also fails the test.
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    Vector3 p = agent.GetTransform().Position();
    worst = std::max(worst, std::fabs(p.y - ramp.HeightAt(p.x)));
  }
  EXPECT_NEAR(agent.GetTransform().Position().x, ramp.run + 4, 0.1f);
  EXPECT_LT(worst, 0.05f) << "the body keeps to the ramp";
}
INSTANTIATE_TEST_SUITE_P(Ramps, RampTest,
                         ::testing::Values(RampCase{"Gentle", 15, 0.5f}, RampCase{"Thirty", 30, 0.5f},
                                           RampCase{"SteeperThanOneCellStep", 42, 0.5f},
                                           RampCase{"AtTheLimit", 44.5f, 0.5f}, RampCase{"FineCells", 44.5f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceTest, RampsAboveTheLimitStayApartAndFlatScenesKeepTheirCells) {
  Ramp steep{50, 4};
  NavMeshSources s;
  steep.AddTo(s);
  BakeOrFail(s);
  NavMeshPath path;
  // The return value is left unchecked because only the status matters here: anything but a
  // complete path will do.
  Nav().Mesh()->CalculatePath({-4, 0, 0}, {steep.run + 4, steep.Top(), 0}, AllAreas, path);
  EXPECT_NE(path.status, NavMeshPathStatus::PathComplete);

  NavMeshSources flat;
  AddFloor(flat, 0, 0, 20, 20);
  flat.AddCapsule({3, 1, 3}, 1.5f, 2, Matrix4(1.0f));  // round facets are not ramps
  BakeOrFail(flat);
  EXPECT_EQ(Nav().Mesh()->Settings().cellSize, 0.5f);
}

}  // namespace
}  // namespace sg::test
