#include "TriggerFixture.h"
#include "ai/triggers/IsObstructedFromPlayers.h"
#include "ai/triggers/LineOfSightTrigger.h"
#include "ai/triggers/NoPlayerInSightTrigger.h"

namespace sg::test {
namespace {

// --- Line of sight -----------------------------------------------------------------------------

struct SightCase {
  const char* name;
  Vector3 target;
  bool wall;          // a wall across the way, 5 m ahead
  bool eyeLooksBack;  // the trigger looks through its own eye, turned to face -z
  bool fires;
};
class LineOfSightTriggerTest : public TriggerTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(LineOfSightTriggerTest, FiresAsTheTableSays) {
  const SightCase& c = GetParam();
  auto& sight = Wire<LineOfSightTrigger>();
  if (c.eyeLooksBack) {
    SceneObject& eye = world.CreateObject("Rear Eye", &enemy.GetTransform());
    eye.GetTransform().SetLocalPosition({0, 1.5f, 0});
    eye.GetTransform().SetLocalEulerAngles({0, 180, 0});
    sight.sightTransformOverride = &eye.GetTransform();
  }
  if (c.wall) Wall({0, 1, 5}, {4, 4, 0.5f});
  Wall({0, 1, -5}, {4, 4, 0.5f}).SetLayer(3);  // only in the way of the rear eye, on a layer not watched
  fsm->raycastLayers.value = ~(1u << 3);
  MakeTarget("Hero", c.target);
  Start();
  EXPECT_EQ(Fired(), c.fires);
}
INSTANTIATE_TEST_SUITE_P(Triggers, LineOfSightTriggerTest,
                         ::testing::Values(SightCase{"Ahead", {0, 1, 10}, false, false, true},
                                           SightCase{"Behind", {0, 1, -10}, false, false, false},
                                           SightCase{"BeyondSightDistance", {0, 1, 60}, false, false, false},
                                           SightCase{"BehindAWall", {0, 1, 10}, true, false, false},
                                           SightCase{"BehindThroughARearEye", {0, 1, -10}, false, true, true},
                                           SightCase{"AheadNotThroughARearEye", {0, 1, 10}, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, LineOfSightMissesTargetsTowardTheEdgeOfTheViewAtRandom) {
  auto& sight = Wire<LineOfSightTrigger>();
  MakeTarget("Hero", {10, 1, 10 * std::sqrt(3.0f)});  // 30 degrees off, a third of the half view
  Start();
  int seen = 0;
  for (int i = 0; i < 600; ++i) seen += sight.Evaluate(*fsm);
  EXPECT_GT(seen, 340);  // seen two times in three
  EXPECT_LT(seen, 460);
  fsm->useSightFalloff = false;
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(sight.Evaluate(*fsm));
}

// --- Losing the player -------------------------------------------------------------------------

TEST_F(TriggerTest, NoPlayerInSightCountsFromTheLastSightingAcrossStateChanges) {
  auto& lost = Wire<NoPlayerInSightTrigger>();
  lost.triggerAfterTime = 3;
  SceneObject& hero = MakeTarget("Hero", {0, 1, -10});  // behind: not seen
  fsm->initialState = &idle;
  enemy.SetActive(true);
  constexpr float step = 0.25f;  // exact in binary
  auto stepTo = [&](float time) {
    while (world.time.GameTime() < time) {
      world.Step(step);
      if (Fired()) return;
    }
  };
  stepTo(2.75f);  // the count started at 0.25
  hero.GetTransform().SetPosition({0, 1, 10});
  stepTo(3.0f);  // seen at 3.0: the count starts again at the next frame without sight
  hero.GetTransform().SetPosition({0, 1, -10});
  stepTo(4.0f);
  fsm->ChangeActiveState(&idle);  // entering the state again does not restart the count
  stepTo(6.25f);
  EXPECT_FALSE(Fired()) << "fired at " << world.time.GameTime();
  world.Step(step);
  EXPECT_TRUE(Fired()) << "at 6.5, more than 3 s after 3.25";
  EXPECT_TRUE(lost.timerStarted);
}

TEST_F(TriggerTest, NoPlayerInSightWithNoWaitFiresOnTheSecondFrameWithoutSight) {
  Wire<NoPlayerInSightTrigger>();
  Start();
  EXPECT_FALSE(Fired());
  Frames(1);
  EXPECT_TRUE(Fired());
}

// --- Obstruction -------------------------------------------------------------------------------

struct ObstructionCase {
  const char* name;
  std::vector<Vector3> targets;
  bool wall;    // across the way at z = 5, 4 m wide
  bool bodies;  // the targets have colliders, and so has the agent, right in front of its eye
  float maximumCheckDistance;
  bool obstructed;
};
class ObstructionTest : public TriggerTest, public ::testing::WithParamInterface<ObstructionCase> {};

TEST_P(ObstructionTest, FiresAsTheTableSays) {
  const ObstructionCase& c = GetParam();
  auto& obstructed = Wire<IsObstructedFromPlayers>();
  obstructed.maximumCheckDistance = c.maximumCheckDistance;
  if (c.wall) Wall({0, 1, 5}, {4, 4, 0.5f});
  for (const Vector3& at : c.targets) {
    SceneObject& target = MakeTarget("Hero", at);
    if (c.bodies) target.AddComponent<BoxCollider>()->SetSize({1, 2, 1});
  }
  if (c.bodies) {
    auto* visor = enemy.AddComponent<BoxCollider>();
    visor->SetCenter({0, 1.2f, 0.8f});
    visor->SetSize({1, 1, 0.5f});
  }
  Start();
  EXPECT_EQ(Fired(), c.obstructed);
}
INSTANTIATE_TEST_SUITE_P(
    Triggers, ObstructionTest,
    ::testing::Values(ObstructionCase{"InTheOpen", {{0, 1, 10}}, false, false, 100, false},
                      ObstructionCase{"BehindAWall", {{0, 1, 10}}, true, false, 100, true},
                      ObstructionCase{"OwnBodiesDoNotHide", {{0, 1, 10}}, false, true, 100, false},
                      ObstructionCase{"OneOfTwoInTheOpen", {{0, 1, 10}, {10, 1, 10}}, true, false, 100, false},
                      ObstructionCase{"BehindTheAgentCounts", {{0, 1, -10}}, true, false, 100, false},
                      ObstructionCase{"FartherThanTheCheck", {{0, 1, 10}}, false, false, 5, true},
                      ObstructionCase{"NoTargets", {}, false, false, 100, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sg::test
