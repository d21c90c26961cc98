/*
 * Bakes small floors into a navigation mesh, places agents on them and steps the world at 30
 * frames a second, then reads back where the bodies ended up. Most tests share one pattern: bake,
 * make an agent, set its destination, run frames, compare positions. The world belongs to the
 * fixture and is new for each test, except where a test builds its own worlds to compare two runs.
 * The later tests cover off-mesh links, where an agent waits until game code completes the link,
 * carries the body over or warps it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "NavFixture.h"

namespace sg::test {
namespace {

// The block stands on the floor and fills x -2 to 2 and z -4 to 4. A walk along z = 0 must go
// round it, while one along z = 8 is straight, so tests choose their row by whether they want a
// detour.
NavMeshSources FloorWithBlock() {
  NavMeshSources s;
  AddFloor(s, 0, 0, 24, 24);
  s.AddBox({0, 1, 0}, {4, 2, 8}, Matrix4(1.0f));
  return s;
}

// Two floors with a 3 m gap between x = -2 and x = 1, joined by a link from a metre before the
// gap to a metre after it.
NavMeshSources Islands(bool biDirectional) {
  NavMeshSources s;
  AddFloor(s, -7, 0, 10, 10);
  AddFloor(s, 6, 0, 10, 10);
  s.links.push_back({{-3, 0, 0}, {2, 0, 0}, biDirectional, 0});
  return s;
}

// Height is left out, so a body resting slightly above or below the floor still counts as arrived.
float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

using NavAgentTest = NavWorldTest;

TEST_F(NavAgentTest, WalksToItsDestinationAroundAnObstacle) {
  BakeOrFail(FloorWithBlock());
  NavAgent& agent = MakeAgent("Walker", {-8, 0, 0});
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  Transform& body = agent.GetTransform();
  float maxSpeed = 0;
  // 300 frames are 10 seconds, enough for the 16 m crossing plus the detour. The position is
  // checked after each frame, since a look at the end alone would miss a walk through the block.
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    Vector3 p = body.Position();
    // The block's half sizes are 2 and 4; the extra 0.2 m also rejects a body whose centre slides
    // along its face.
    EXPECT_FALSE(std::fabs(p.x) < 2.2f && std::fabs(p.z) < 4.2f) << "inside the block at frame " << i;
    maxSpeed = std::max(maxSpeed, Magnitude(agent.Velocity()));
  }
  EXPECT_LT(Horizontal(body.Position(), {8, 0, 0}), 0.1f);
  EXPECT_LE(maxSpeed, agent.speed + 1e-3f);
  // Guards against a walk that keeps under the limit only because it crawls.
  EXPECT_GT(maxSpeed, agent.speed * 0.9f);
  EXPECT_LT(Magnitude(agent.Velocity()), 0.05f) << "it stops when it has arrived";
  // It faces the way it walked: the last leg goes toward +x.
  EXPECT_GT(body.Forward().x, 0.5f);
}

// Agents keep their bodies apart: however they are sent, no two come nearer than their radii
// (less a little the crowd may let through in one frame).
struct ApartCase {
  const char* name;
  std::vector<Vector3> starts, goals;  // one each per agent; a goal equal to the start: it stands
};
class KeepApartTest : public NavWorldTest, public ::testing::WithParamInterface<ApartCase> {};

TEST_P(KeepApartTest, NoTwoAgentsOverlap) {
  constexpr float overlapAllowed = 0.1f;  // of the sum of the radii
  NavMeshSources s;
  AddFloor(s, 0, 0, 24, 24);
  BakeOrFail(s);
  std::vector<NavAgent*> agents;
  // The two lists run in parallel: the goal at index i belongs to the agent started at index i.
  for (size_t i = 0; i < GetParam().starts.size(); ++i) {
    NavAgent& a = MakeAgent("Agent" + std::to_string(i), GetParam().starts[i]);
    // These fields are set after the component was added, and the 0.4 m radius is what the limit
    // at the end is worked out from.
    a.radius = 0.4f;
    a.speed = 3.6f;
    a.acceleration = 10;
    a.SetDestination(GetParam().goals[i]);
    agents.push_back(&a);
  }
  // Starts far above any real distance, then keeps the smallest one seen over all frames and
  // pairs. The inner loop begins at i + 1, so three agents give three pairs and none is measured
  // against itself.
  float nearest = 1e9f;
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j)
        nearest =
            std::min(nearest, Horizontal(agents[i]->GetTransform().Position(), agents[j]->GetTransform().Position()));
  }
  // Two radii of 0.4 m make 0.8 m; less the allowed tenth, centres may come no nearer than 0.72 m.
  EXPECT_GE(nearest, 0.8f * (1 - overlapAllowed));
}
INSTANTIATE_TEST_SUITE_P(
    Crowd, KeepApartTest,
    ::testing::Values(ApartCase{"HeadOn", {{-5, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {-5, 0, 0}}},
                      ApartCase{"ThroughOneThatStands", {{-5, 0, 0}, {0, 0, 0}}, {{5, 0, 0}, {0, 0, 0}}},
                      ApartCase{
                          "ThreeOnOnePoint", {{-4, 0, 0}, {4, 0, 0}, {0, 0, 4}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}),
    [](const ::testing::TestParamInfo<ApartCase>& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, StopsAtTheStoppingDistance) {
  BakeOrFail(FloorWithBlock());
  NavAgent& agent = MakeAgent("Walker", {-8, 0, 8});
  agent.stoppingDistance = 2;
  agent.SetDestination({8, 0, 8});
  Frames(300);
  // The band has two sides: above 2.05 m the agent gave up early, below 1.5 m it ignored the
  // stopping distance and walked on.
  float left = Horizontal(agent.GetTransform().Position(), {8, 0, 8});
  EXPECT_GT(left, 1.5f);
  EXPECT_LT(left, 2.05f);
}

TEST_F(NavAgentTest, TheSameFramesGiveTheSameWalk) {
  // Each run builds its own world, so nothing can carry over from the first to the second.
  auto run = [] {
    World w;
    std::string error;
    EXPECT_TRUE(w.System<NavigationSystem>().Bake(FloorWithBlock(), {}, &error)) << error;
    std::vector<NavAgent*> crowd;
    for (int i = 0; i < 6; ++i) {
      SceneObject& o = w.CreateObject("A" + std::to_string(i));
      o.GetTransform().SetPosition({-8, 0, -5.0f + 2.0f * i});
      crowd.push_back(o.AddComponent<NavAgent>());
      // Starts run from z = -5 to 5 and goals from 5 to -5, so all six must make way for each
      // other near the middle, where any dependence on chance would show.
      crowd.back()->SetDestination({8, 0, 5.0f - 2.0f * i});  // crossing paths
    }
    for (int f = 0; f < 120; ++f) w.Step(1.0f / 30.0f);
    std::vector<Vector3> out;
    for (NavAgent* a : crowd) out.push_back(a->GetTransform().Position());
    return out;
  };
  // Compared without a tolerance: the walks must agree to the last bit.
  EXPECT_EQ(run(), run());
}

TEST_F(NavAgentTest, ADisabledAgentStaysWhereItIsAndCarriesOnWhenEnabled) {
  BakeOrFail(FloorWithBlock());
  NavAgent& agent = MakeAgent("Walker", {-8, 0, 8});
  agent.SetDestination({8, 0, 8});
  Frames(20);
  agent.SetEnabled(false);
  // Disabling takes the agent off the mesh, not merely out of motion.
  EXPECT_FALSE(agent.IsOnNavMesh());
  Vector3 stopped = agent.GetTransform().Position();
  Frames(20);
  EXPECT_EQ(agent.GetTransform().Position(), stopped);
  EXPECT_EQ(agent.Velocity(), Vec3::zero);
  agent.GetTransform().SetPosition({-8, 0, -8});  // moved by game code meanwhile
  // Enabling must pick up the body's new place instead of the one it was disabled at. No
  // destination is set again, so arriving also shows that the old goal was kept.
  agent.SetEnabled(true);
  Frames(300);
  EXPECT_LT(Horizontal(agent.GetTransform().Position(), {8, 0, 8}), 0.1f);
}

TEST_F(NavAgentTest, WithoutPositionUpdatesTheBodyStaysButTheAgentMoves) {
  BakeOrFail(FloorWithBlock());
  NavAgent& agent = MakeAgent("Ghost", {-8, 0, 8});
  agent.updatePosition = false;
  agent.updateRotation = false;
  agent.SetDestination({8, 0, 8});
  Vector3 placed = agent.GetTransform().Position();
  Frames(10);
  EXPECT_EQ(agent.GetTransform().Position(), placed);
  EXPECT_EQ(agent.GetTransform().Rotation(), QuatIdentity);
  // The velocity shows that the agent is walking inside the simulation even though its transform
  // is left for game code to move.
  EXPECT_GT(agent.Velocity().x, 1.0f);
}

TEST_F(NavAgentTest, AngularSpeedZeroNeverTurnsTheBody) {
  BakeOrFail(FloorWithBlock());
  NavAgent& agent = MakeAgent("Walker", {-8, 0, 8});
  agent.angularSpeed = 0;
  agent.SetDestination({8, 0, 8});
  Frames(30);
  EXPECT_EQ(agent.GetTransform().Rotation(), QuatIdentity);
  // The body must still have covered more than 2 m in the second, so a frozen agent cannot pass as
  // one that does not turn.
  EXPECT_GT(agent.GetTransform().Position().x, -6);
}

TEST_F(NavAgentTest, OffTheMeshItSaysSoAndWarpReturnsIt) {
  BakeOrFail(FloorWithBlock());
  // The floor ends at 12 m from the origin, so this start is far outside the mesh.
  NavAgent& agent = MakeAgent("Lost", {50, 0, 50});
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "NavAgent on \"Lost\" is off the navigation mesh"));
  EXPECT_FALSE(agent.SetDestination({60, 0, 60}));
  // A warp works from off the mesh, where setting a destination is refused.
  EXPECT_TRUE(agent.Warp({5, 0, 5}));
  EXPECT_TRUE(agent.IsOnNavMesh());
  EXPECT_LT(Horizontal(agent.GetTransform().Position(), {5, 0, 5}), 0.01f);
}

TEST_F(NavAgentTest, AgentsJoinAMeshBakedAfterThemAndTheCrowdGrows) {
  std::vector<NavAgent*> many;
  // The agents exist before there is a mesh, in a row from x = -10 to 9.8. Baking alone must
  // attach them, since no frame runs before the check.
  for (int i = 0; i < 100; ++i) many.push_back(&MakeAgent("A", {-10.0f + 0.2f * i, 0, 10}));
  BakeOrFail(FloorWithBlock());
  for (NavAgent* a : many) EXPECT_TRUE(a->IsOnNavMesh());
  // The hundred and first agent joins as soon as it is made, and walks its own row 20 m away from
  // the others.
  NavAgent& late = MakeAgent("Late", {-10, 0, -10});
  EXPECT_TRUE(late.IsOnNavMesh());
  late.SetDestination({10, 0, -10});
  Frames(300);
  EXPECT_LT(Horizontal(late.GetTransform().Position(), {10, 0, -10}), 0.1f);
}

class OffMeshLinkTest : public NavWorldTest {
 protected:
  // Walks an agent toward the far island until it stops on the link.
  NavAgent& WalkOntoLink() {
    NavAgent& agent = MakeAgent("Jumper", {-8, 0, 0});
    EXPECT_TRUE(agent.SetDestination({8, 0, 0}));
    // Stops at the first frame on the link, so callers find the agent waiting at its start. The
    // limit of 200 frames turns an agent that gets stuck into a failure instead of an endless
    // loop.
    for (int i = 0; i < 200 && !agent.IsOnOffMeshLink(); ++i) Frames(1);
    EXPECT_TRUE(agent.IsOnOffMeshLink());
    return agent;
  }
};

TEST_F(OffMeshLinkTest, AnAgentStopsOnALinkUntilItIsLetGo) {
  BakeOrFail(Islands(true));
  NavAgent& agent = WalkOntoLink();
  // Kept as a copy, because the agent's own data turns invalid once the link is completed and the
  // end point is still needed below.
  OffMeshLinkData link = agent.CurrentOffMeshLinkData();
  ASSERT_TRUE(link.valid);
  EXPECT_NEAR(link.startPos.x, -3, 1e-3);
  EXPECT_NEAR(link.endPos.x, 2, 1e-3);
  Vector3 waiting = agent.GetTransform().Position();
  EXPECT_LT(Distance(waiting, link.startPos), 1e-3f) << "it walked up to the link's start";
  // A second of waiting shows that the agent does not cross by itself.
  Frames(30);
  EXPECT_EQ(agent.GetTransform().Position(), waiting);
  EXPECT_EQ(agent.Velocity(), Vec3::zero);
  EXPECT_TRUE(agent.IsOnOffMeshLink());

  agent.CompleteOffMeshLink();
  EXPECT_FALSE(agent.IsOnOffMeshLink());
  EXPECT_FALSE(agent.CurrentOffMeshLinkData().valid);
  // Completing the link puts the body at the far end at once, with no frame in between; the rest
  // of the path then goes on from there.
  EXPECT_LT(Horizontal(agent.GetTransform().Position(), link.endPos), 0.01f);
  Frames(150);
  EXPECT_LT(Horizontal(agent.GetTransform().Position(), {8, 0, 0}), 0.1f);
}

TEST_F(OffMeshLinkTest, GameCodeCarriesTheBodyAcrossWhileTheAgentIsDisabled) {
  BakeOrFail(Islands(true));
  NavAgent& agent = WalkOntoLink();
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnOffMeshLink()) << "a disabled agent reports no link";
  // This point is a metre past the link's end and off its line, so the agent has to join the mesh
  // where the body was put and find a new path to the goal it kept.
  agent.GetTransform().SetPosition({3, 0, 0.5f});  // the landing point a jump chose
  agent.SetEnabled(true);
  EXPECT_FALSE(agent.IsOnOffMeshLink());
  EXPECT_LT(Horizontal(agent.GetTransform().Position(), {3, 0, 0.5f}), 0.01f);
  Frames(150);
  EXPECT_LT(Horizontal(agent.GetTransform().Position(), {8, 0, 0}), 0.1f);
}

TEST_F(OffMeshLinkTest, ALinkWalkedFromItsEndStartsThere) {
  // The link must be two-way here, or there would be no path back from the far island.
  BakeOrFail(Islands(true));
  NavAgent& agent = MakeAgent("Back", {8, 0, 0});
  agent.SetDestination({-8, 0, 0});
  for (int i = 0; i < 200 && !agent.IsOnOffMeshLink(); ++i) Frames(1);
  ASSERT_TRUE(agent.IsOnOffMeshLink());
  // Start and end follow the direction of travel, so they come out swapped against the order in
  // which the link was added.
  EXPECT_NEAR(agent.CurrentOffMeshLinkData().startPos.x, 2, 1e-3);
  EXPECT_NEAR(agent.CurrentOffMeshLinkData().endPos.x, -3, 1e-3);
}

TEST_F(OffMeshLinkTest, WarpLetsTheAgentGoAnywhere) {
  // One way is enough, since the agent walks the link forward.
  BakeOrFail(Islands(false));
  NavAgent& agent = WalkOntoLink();
  EXPECT_TRUE(agent.Warp({7, 0, 3}));
  EXPECT_FALSE(agent.IsOnOffMeshLink());
  Frames(30);
  EXPECT_LT(Horizontal(agent.GetTransform().Position(), {7, 0, 3}), 0.01f) << "a warp forgets the path";
}

}  // namespace
}  // namespace sg::test
