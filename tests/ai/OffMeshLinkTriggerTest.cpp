#include "TriggerFixture.h"
#include "ai/triggers/IsOnOffMeshLinkTrigger.h"
#include "navigation/NavFixture.h"

namespace sg::test {
namespace {

// Walks toward a point every frame, as a movement state does.
class HeadForState : public BaseState {
 public:
  Vector3 goal{0, 0, 0};
  void Init(AIBehaviors&) override {}
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override { fsm.MoveAgent(goal, 3, 360); }
  void StateEnded(AIBehaviors&) override {}
};
SG_COMPONENT(HeadForState, BaseState) {}

// Two floors with a gap between x = -2 and x = 1, joined by a link from x = -3 to x = 2.
TEST_F(TriggerTest, TheOffMeshLinkTriggerFiresWhenTheAgentReachesALink) {
  NavMeshSources level;
  AddFloor(level, -7, 0, 10, 10);
  AddFloor(level, 6, 0, 10, 10);
  level.links.push_back({{-3, 0, 0}, {2, 0, 0}, true, 0});
  std::string error;
  ASSERT_TRUE(world.System<NavigationSystem>().Bake(level, {}, &error)) << error;
  enemy.GetTransform().SetPosition({-8, 0, 0});
  NavAgent* nav = enemy.AddComponent<NavAgent>();
  auto* walk = enemy.AddComponent<HeadForState>();
  walk->goal = {8, 0, 0};
  walk->triggers.emplace_back(&Wire<IsOnOffMeshLinkTrigger>());
  idle.triggers.clear();
  fsm->states.emplace_back(walk);
  Begin(walk);
  // The crowd moves agents after the frame's ticks, so the trigger sees the link a frame later.
  int onLinkAt = -1, firedAt = -1;
  for (int frame = 0; frame < 300 && firedAt < 0; ++frame) {
    Frames(1);
    if (Fired()) firedAt = frame;
    if (onLinkAt < 0 && nav->IsOnOffMeshLink()) onLinkAt = frame;
  }
  ASSERT_GE(onLinkAt, 0);
  EXPECT_EQ(firedAt, onLinkAt + 1);
  EXPECT_LT(std::fabs(enemy.GetTransform().Position().x + 3), 1.2f) << "at the link's start";
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sg::test
