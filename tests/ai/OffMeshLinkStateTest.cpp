#include <cmath>

#include "AgentFixture.h"
#include "ai/states/OffMeshLinkState.h"
#include "navigation/NavFixture.h"

namespace sg::test {
namespace {

// Walks to `goal` every frame.
class GoState : public BaseState {
 public:
  Vector3 goal{0, 0, 0};
  void Init(AIBehaviors&) override {}
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override { fsm.MoveAgent(goal, movementSpeed, rotationSpeed); }
  void StateEnded(AIBehaviors&) override {}
};
SG_COMPONENT(GoState, BaseState) {}

// Fires while the agent's navigation agent waits on a link.
class OnLinkProbe : public BaseTrigger {
 public:
  // The null check comes first because the agent can run without a navigation agent, as in the
  // last test's first half.
  bool Evaluate(AIBehaviors& fsm) override { return fsm.navMeshAgent && fsm.navMeshAgent->IsOnOffMeshLink(); }
};
SG_COMPONENT(OnLinkProbe, BaseTrigger) {}

// Flight times are expected as sqrt(height / g), shorter than free fall's sqrt(2 * height / g): a
// 1 m rise takes 0.319 s rather than 0.452 s.
constexpr float g = 9.81f;

// Two floors with a 3 m gap (x = -2 to 1), the near one's top at `from`, the far one's at `to`,
// joined by a link from (-3, from) to (2, to). The agent starts on the near floor, bound for (8, to).
class LinkFlightTest : public AgentTest {
 protected:
  // The floors are 10 m wide and centred on x = -7 and x = 6, so their facing edges lie at -7 + 5
  // = -2 and 6 - 5 = 1. Each link end is 1 m inside its floor, where there is mesh to stand on.
  void Build(float from, float to, bool globalTrigger = true) {
    NavMeshSources level;
    AddFloor(level, -7, 0, 10, 10, from);
    AddFloor(level, 6, 0, 10, 10, to);
    level.links.push_back({{-3, from, 0}, {2, to, 0}, true, 0});
    std::string error;
    ASSERT_TRUE(world.System<NavigationSystem>().Bake(level, {}, &error)) << error;
    enemy.GetTransform().SetPosition({-8, from, 0});
    nav = enemy.AddComponent<NavAgent>();
    go = enemy.AddComponent<GoState>();
    go->goal = {8, to, 0};
    go->movementSpeed = 3;
    jump = enemy.AddComponent<OffMeshLinkState>();
    jump->transitionState = go;
    fsm->states = {go, jump};
    // Without the global trigger the agent stays in the walking state on reaching the link, so a
    // test can move it before switching to the jump.
    if (globalTrigger) {
      auto* onLink = enemy.AddComponent<OnLinkProbe>();
      onLink->transitionState = jump;
      fsm->triggers = {onLink};
    }
    // Times and the landing position are taken inside the state change, before the walking state
    // can move the body on. A null `now` also counts as leaving the jump, which matters when the
    // jump has no transition.
    fsm->onStateChanged.Add([this](BaseState* now, BaseState* before) {
      if (now == jump) entered = world.time.GameTime();
      if (before == jump && now != jump) {
        landedAt = world.time.GameTime();
        landing = enemy.GetTransform().Position();
      }
    });
  }
  // Frames until the agent has landed (or `limit` frames), noting the highest point of the body.
  void FlyAcross(int limit = 600) {
    for (int i = 0; i < limit && landedAt < 0; ++i) {
      Frames(1);
      // Heights count from the moment of entry, so the walk up to the link plays no part. With one
      // sample per frame the recorded peak can lie slightly below the true top.
      if (entered >= 0) peak = std::max(peak, enemy.GetTransform().Position().y);
    }
    ASSERT_GE(landedAt, 0) << "it never landed";
  }

  NavAgent* nav = nullptr;
  GoState* go = nullptr;
  OffMeshLinkState* jump = nullptr;
  // -1 stands for "not yet", which works because game time is not negative; FlyAcross loops on
  // that sign.
  float entered = -1, landedAt = -1, peak = -1e9f;
  Vector3 landing{0, 0, 0};
};

// The top of the arc is 1 m above the higher end, and both heights are measured from it. For
// StepUp (0 to 2) the top is 3, so the rise is 3 - 0 = 3 and the drop 3 - 2 = 1; for DropDown (3
// to 0) it is 4, giving 1 and 4.
struct FlightCase {
  const char* name;
  float from, to;
  float rise, drop;  // metres
};
class FlightTest : public LinkFlightTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTest, RisesToAMetreAboveTheHigherEndAndLandsOnTheLinksEnd) {
  const FlightCase& c = GetParam();
  Build(c.from, c.to);
  Begin(go);
  FlyAcross();
  EXPECT_FLOAT_EQ(jump->jumpHeight, c.rise);
  EXPECT_FLOAT_EQ(jump->fallDistance, c.drop);
  float rise = std::sqrt(c.rise / g), drop = std::sqrt(c.drop / g);
  EXPECT_FLOAT_EQ(jump->jumpDuration, rise);
  EXPECT_FLOAT_EQ(jump->fallDuration, drop);
  // Entered in one frame, off in the next: the flight lasts its two durations, to the frame.
  EXPECT_NEAR(landedAt - entered, frame + rise + drop, frame + 1e-4f);
  EXPECT_NEAR(peak, std::max(c.from, c.to) + 1, 0.01f);
  // Exact equality holds only if the flight ends by placing the body on endPosition, not wherever
  // the last frame's arc happened to reach.
  EXPECT_EQ(landing, jump->endPosition) << "exactly on the landing point";
  EXPECT_LT(Distance(landing, {2, c.to, 0}), 1e-3f) << "it took off from the link's start, so it lands on its end";
  EXPECT_TRUE(nav->IsEnabled());
  Frames(300);
  EXPECT_LT(Distance(enemy.GetTransform().Position(), {8, c.to, 0}), 0.1f) << "and walks on";
}
INSTANTIATE_TEST_SUITE_P(Links, FlightTest,
                         ::testing::Values(FlightCase{"FlatGap", 0, 0, 1, 1}, FlightCase{"StepUp", 0, 2, 3, 1},
                                           FlightCase{"DropDown", 3, 0, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkFlightTest, AnAgentAwayFromTheLinksStartLandsAsFarBeyondItsEnd) {
  Build(0, 0, false);
  Begin(go);
  for (int i = 0; i < 200 && !nav->IsOnOffMeshLink(); ++i) Frames(1);
  ASSERT_TRUE(nav->IsOnOffMeshLink());
  // The offset from the start is (-0.3, 0.4), so its length is sqrt(0.09 + 0.16) = 0.5. That
  // length is carried past the end along the link's own direction: x = 2 + 0.5 = 2.5 and z = 0.
  // The sideways 0.4 is not carried over.
  enemy.GetTransform().SetPosition({-3.3f, 0, 0.4f});  // 0.5 m from the start
  fsm->ChangeActiveState(jump);
  FlyAcross();
  EXPECT_NEAR(landing.x, 2.5f, 1e-4f);
  EXPECT_NEAR(landing.z, 0, 1e-4f);
}

TEST_F(LinkFlightTest, AJumpDelayHoldsTheBodyOnTheLinkFirst) {
  Build(0, 0);
  jump->jumpDelay = 1;
  Begin(go);
  float tookOff = -1;
  Vector3 waiting{0, 0, 0};
  for (int i = 0; i < 600 && landedAt < 0; ++i) {
    Frames(1);
    if (entered < 0) continue;
    if (tookOff < 0 && jump->isJumping) tookOff = world.time.GameTime();
    // The zero vector marks "no position noted yet". It can't be confused with a real one, as the
    // agent waits near x = -3.
    if (tookOff < 0 && waiting == Vector3(0, 0, 0)) waiting = enemy.GetTransform().Position();
    if (tookOff < 0) {
      EXPECT_EQ(enemy.GetTransform().Position(), waiting) << "waits where it stands";
    }
  }
  // Take-off is noticed at a frame's end, so it may show up to one frame after the full second but
  // not before it.
  EXPECT_GT(tookOff - entered, 1 - 1e-4f);
  EXPECT_LT(tookOff - entered, 1 + frame + 1e-4f);
  EXPECT_FALSE(nav->IsEnabled() && landedAt < 0);
}

// Without a transition the agent goes back to the state it jumped from: a patrol carries on its
// round, a guard called for help on its way to the call.
TEST_F(LinkFlightTest, WithoutANavigationAgentItPassesStraightOnAndWithoutATransitionItGoesBack) {
  auto* plain = enemy.AddComponent<OffMeshLinkState>();
  ProbeState& after = AddState("After");
  plain->transitionState = &after;
  fsm->states.emplace_back(plain);
  Begin(plain);
  EXPECT_EQ(fsm->currentState.Get(), &after);

  Build(0, 0);
  fsm->navMeshAgent = nav;  // the agent woke before it had one
  jump->transitionState = nullptr;
  std::vector<BaseState*> afterJump;
  fsm->onStateChanged.Add([&](BaseState* now, BaseState* before) {
    if (before == jump && now != jump) afterJump.push_back(now);
  });
  fsm->ChangeActiveState(go);
  FlyAcross();
  EXPECT_LT(Distance(landing, {2, 0, 0}), 1e-3f);
  ASSERT_FALSE(afterJump.empty());
  EXPECT_EQ(afterJump.front(), go) << "back to where it jumped from";
  EXPECT_TRUE(nav->IsEnabled()) << "its exit work ran";
}

}  // namespace
}  // namespace sg::test
