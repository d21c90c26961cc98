/*
 * Bakes a floor with one wall across it, sends an agent to a goal on the far side and checks each
 * frame that it stays out of the wall. The state repeats the same move request every frame, and
 * the test reads back position, velocity and facing. The totals are judged only after all 400
 * frames.
 */
#include <cmath>

#include "AgentFixture.h"
#include "navigation/NavFixture.h"
#include "platform/navigation/NavigationSystem.h"

namespace sg::test {
namespace {

// Walks the agent to `goal` every frame, as a movement state does.
class WalkToState : public BaseState {
 public:
  Vector3 goal{0, 0, 0};
  void Init(AIBehaviors&) override {}
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override { fsm.MoveAgent(goal, movementSpeed, rotationSpeed); }
  void StateEnded(AIBehaviors&) override {}
};
SG_COMPONENT(WalkToState, BaseState) { t.Field("goal", &WalkToState::goal); }

TEST_F(AgentTest, AnAgentWalksOverTheBakedMeshAroundAWallFacingWhereItGoes) {
  NavMeshSources level;
  AddFloor(level, 0, 0, 30, 30);
  level.AddBox({0, 1, 2}, {1, 2, 14}, Matrix4(1.0f));  // a wall across the way, from z = -5 to 9
  std::string error;
  ASSERT_TRUE(world.System<NavigationSystem>().Bake(level, {}, &error)) << error;
  enemy.GetTransform().SetPosition({-6, 0, 4});
  NavAgent* nav = enemy.AddComponent<NavAgent>();
  auto* walk = enemy.AddComponent<WalkToState>();
  walk->goal = {6, 0, 4};
  walk->movementSpeed = 3;
  walk->rotationSpeed = 60;
  fsm->states.emplace_back(walk);
  Begin(walk);
  ASSERT_TRUE(nav->IsOnNavMesh());
  float furthestAside = 0;  // from the wall's middle along it
  int facingAway = 0;
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    Vector3 p = enemy.GetTransform().Position();
    // The wall's half sizes are 0.5 in x and 7 in z, and each bound adds 0.1, so even grazing it
    // fails.
    ASSERT_FALSE(std::fabs(p.x) < 0.6f && std::fabs(p.z - 2) < 7.1f) << "in the wall at frame " << i;
    furthestAside = std::max(furthestAside, std::fabs(p.z - 2));
    Vector3 heading = nav->Velocity();
    heading.y = 0;
    // Slow frames are skipped because their direction says little; a negative dot product means
    // the body points over 90 degrees off its path.
    if (Magnitude(heading) > 1 && Dot(Normalized(heading), enemy.GetTransform().Forward()) < 0) facingAway++;
  }
  Vector3 end = enemy.GetTransform().Position();
  EXPECT_LT(std::hypot(end.x - 6, end.z - 4), 0.1f);
  EXPECT_GT(furthestAside, 7) << "it went round an end of the wall";
  EXPECT_LT(facingAway, 20) << "the steering keeps the body turned toward its velocity";
  EXPECT_FLOAT_EQ(nav->angularSpeed, 0) << "the agent, not the crowd, turns the body";
  EXPECT_EQ(fsm->currentDestination, Vector3(6, 0, 4));
}

}  // namespace
}  // namespace sg::test
