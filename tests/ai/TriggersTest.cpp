/*
 * Checks each kind of trigger for when it fires, mostly through tables of settings and expected
 * results. A test wires a trigger into Idle, sets it up and calls Start, which enters Idle and
 * ticks once; the trigger fired if Chase is then the current state. FiresNextFrame enters Idle
 * again before its tick, so what a trigger prepares on entry is prepared anew. Settings have to be
 * in place before those calls, as the trigger is asked in the same frame.
 */
#include "TriggerFixture.h"
#include "ai/triggers/CurrentStateTrigger.h"
#include "ai/triggers/DistanceTrigger.h"
#include "ai/triggers/GoToRandomStateTrigger.h"
#include "ai/triggers/GroupTrigger.h"
#include "ai/triggers/HealthTrigger.h"
#include "ai/triggers/InPlayerViewTrigger.h"
#include "ai/triggers/InSameLayerTrigger.h"
#include "ai/triggers/IsAliveTrigger.h"
#include "ai/triggers/IsOnOffMeshLinkTrigger.h"
#include "ai/triggers/KeyTriggers.h"
#include "ai/triggers/TimerTrigger.h"

namespace sg::test {
namespace {

// Generic, so one namer serves all the tables here; it only needs a `name` in the case type.
// GoogleTest accepts letters, digits and underscores in these names, and they must be unique
// within a suite.
auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// --- Distance ----------------------------------------------------------------------------------

struct DistanceCase {
  const char* name;
  bool within;  // WithinDistanceTrigger, else BeyondDistanceTrigger
  // Default depends on the trigger: Within is content with any one target in range, while Beyond
  // needs all of them out of range. The rows with a near and a far target show the difference.
  DistanceNegotiation mode;
  std::vector<Vector3> targets;
  bool invert;
  bool fires;
};
class DistanceTest : public TriggerTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceTest, FiresAsTheTableSays) {
  const DistanceCase& c = GetParam();
  // The two kinds have different types, so both are cast to their common base to give the
  // conditional one type.
  DistanceTrigger& t = c.within ? static_cast<DistanceTrigger&>(Wire<WithinDistanceTrigger>())
                                : static_cast<DistanceTrigger&>(Wire<BeyondDistanceTrigger>());
  t.distanceThreshold = 5;
  t.negotiationMode = c.mode;
  t.invertResult = c.invert;
  for (const Vector3& at : c.targets) MakeTarget("Hero", at);
  Start();
  EXPECT_EQ(Fired(), c.fires);
}
using enum DistanceNegotiation;
// atLimit lies at the square root of 9 + 16, exactly 5 m. Both kinds compare strictly, so a target
// there counts as neither within nor beyond.
const Vector3 near{0, 0, 3}, atLimit{3, 0, 4}, far{0, 0, 7};  // 3 m, exactly 5 m, 7 m away
// Without targets Within has nothing that could be in range, while Beyond holds because no target
// breaks it. Inversion applies to that result too, so an inverted Beyond without targets stays
// quiet.
INSTANTIATE_TEST_SUITE_P(
    Triggers, DistanceTest,
    ::testing::Values(DistanceCase{"WithinNoTargets", true, Default, {}, false, false},
                      DistanceCase{"BeyondNoTargets", false, Default, {}, false, true},
                      DistanceCase{"WithinNear", true, Default, {near}, false, true},
                      DistanceCase{"WithinFar", true, Default, {far}, false, false},
                      DistanceCase{"WithinAtTheLimit", true, Default, {atLimit}, false, false},
                      DistanceCase{"BeyondAtTheLimit", false, Default, {atLimit}, false, false},
                      DistanceCase{"BeyondFar", false, Default, {far}, false, true},
                      DistanceCase{"WithinAnyOfNearAndFar", true, Default, {far, near}, false, true},
                      DistanceCase{"WithinAllOfNearAndFar", true, All, {near, far}, false, false},
                      DistanceCase{"WithinAllNear", true, All, {near, near}, false, true},
                      DistanceCase{"BeyondAllOfNearAndFar", false, Default, {far, near}, false, false},
                      DistanceCase{"BeyondAnyOfNearAndFar", false, Any, {near, far}, false, true},
                      DistanceCase{"WithinFarInverted", true, Default, {far}, true, true},
                      DistanceCase{"BeyondNoTargetsInverted", false, Default, {}, true, false}),
    CaseName);

// --- Health ------------------------------------------------------------------------------------

enum class HealthKind { Alive, High, Low };
struct HealthCase {
  const char* name;
  HealthKind kind;
  float health;
  bool invert;
  bool fires;
};
class HealthTest : public TriggerTest, public ::testing::WithParamInterface<HealthCase> {};

// The high and low triggers keep the threshold they are created with, and the table's values sit
// around 50 for that reason.
TEST_P(HealthTest, FiresAsTheTableSays) {
  const HealthCase& c = GetParam();
  BaseTrigger* t = nullptr;
  if (c.kind == HealthKind::Alive) t = &Wire<IsAliveTrigger>();
  if (c.kind == HealthKind::High) t = &Wire<HighHealthTrigger>();
  if (c.kind == HealthKind::Low) t = &Wire<LowHealthTrigger>();
  t->invertResult = c.invert;
  // Set before Start, because the trigger is asked during the first tick.
  fsm->health = c.health;
  Start();
  EXPECT_EQ(Fired(), c.fires);
}
// High needs more than the threshold and Low accepts the threshold itself, so at exactly 50 only
// Low fires and at 51 only High does. Alive needs health above zero.
INSTANTIATE_TEST_SUITE_P(Triggers, HealthTest,
                         ::testing::Values(HealthCase{"AliveAtFull", HealthKind::Alive, 100, false, true},
                                           HealthCase{"AliveAtZero", HealthKind::Alive, 0, false, false},
                                           HealthCase{"AliveBelowZero", HealthKind::Alive, -5, false, false},
                                           HealthCase{"DeadIsInvertedAlive", HealthKind::Alive, 0, true, true},
                                           HealthCase{"HighAbove", HealthKind::High, 51, false, true},
                                           HealthCase{"HighAtTheThreshold", HealthKind::High, 50, false, false},
                                           HealthCase{"LowAtTheThreshold", HealthKind::Low, 50, false, true},
                                           HealthCase{"LowAbove", HealthKind::Low, 51, false, false},
                                           HealthCase{"LowAboveInverted", HealthKind::Low, 51, true, true}),
                         CaseName);

// --- Current state -----------------------------------------------------------------------------

struct CurrentStateCase {
  const char* name;
  bool checkIdle;  // checkState is the running Idle, else Chase
  IsAndIsNot isOrNot;
  bool invert;
  bool fires;
};
class CurrentStateTest : public TriggerTest, public ::testing::WithParamInterface<CurrentStateCase> {};

TEST_P(CurrentStateTest, FiresAsTheTableSays) {
  const CurrentStateCase& c = GetParam();
  auto& t = Wire<CurrentStateTrigger>();
  // Idle is the current state whenever its triggers are asked, so checking Idle is a match and
  // checking Chase is not.
  t.checkState = c.checkIdle ? &idle : &chase;
  t.isOrNot = c.isOrNot;
  t.invertResult = c.invert;
  Start();
  EXPECT_EQ(Fired(), c.fires);
}
// The last two rows repeat the first two with inversion switched on and expect the same results.
// IsNot is the way to reverse this trigger.
INSTANTIATE_TEST_SUITE_P(Triggers, CurrentStateTest,
                         ::testing::Values(CurrentStateCase{"IsRunning", true, IsAndIsNot::Is, false, true},
                                           CurrentStateCase{"IsOther", false, IsAndIsNot::Is, false, false},
                                           CurrentStateCase{"IsNotRunning", true, IsAndIsNot::IsNot, false, false},
                                           CurrentStateCase{"IsNotOther", false, IsAndIsNot::IsNot, false, true},
                                           CurrentStateCase{"InversionIgnored", true, IsAndIsNot::Is, true, true},
                                           CurrentStateCase{"InversionIgnoredOther", false, IsAndIsNot::Is, true,
                                                            false}),
                         CaseName);

// --- Settings a trigger cannot work with -------------------------------------------------------

struct BadSettingCase {
  const char* name;
  // Text that the report must contain. It is the type name in some rows and a full message in
  // others, since ExpectOneReport only searches for it.
  const char* kind;
  // A plain function pointer, which is enough because the lambdas in the table capture nothing. It
  // adds the trigger to the enemy and sets its options, but leaves the wiring to the test.
  BaseTrigger& (*make)(SceneObject& enemy);
  bool fires;  // what it does all the same
};
class BadSettingTest : public TriggerTest, public ::testing::WithParamInterface<BadSettingCase> {};

// Idle is entered four times, once by Start and three times in the loop, and the log must still
// hold a single error or warning. A report on each entry would flood the log of a running game.
TEST_P(BadSettingTest, IsReportedOnceNamingTheEnemyAndTheTrigger) {
  const BadSettingCase& c = GetParam();
  BaseTrigger& t = c.make(enemy);
  t.transitionState = &chase;
  // Done by hand, as Wire needs the trigger's type at compile time and here only the table's
  // function knows it.
  idle.triggers.emplace_back(&t);
  Start();
  EXPECT_EQ(Fired(), c.fires);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FiresNextFrame(), c.fires);
  ExpectOneReport(c.kind);
}
INSTANTIATE_TEST_SUITE_P(
    Triggers, BadSettingTest,
    ::testing::Values(
        BadSettingCase{"NoCheckState", "CurrentStateTrigger",
                       [](SceneObject& o) -> BaseTrigger& { return *o.AddComponent<CurrentStateTrigger>(); }, false},
        // No state is the one it does not name: it fires while any state runs.
        BadSettingCase{"NoCheckStateIsNot", "CurrentStateTrigger",
                       [](SceneObject& o) -> BaseTrigger& {
                         auto* t = o.AddComponent<CurrentStateTrigger>();
                         t->isOrNot = IsAndIsNot::IsNot;
                         return *t;
                       },
                       true},
        BadSettingCase{"UnknownKey", "KeyDownTrigger",
                       [](SceneObject& o) -> BaseTrigger& {
                         auto* t = o.AddComponent<KeyDownTrigger>();
                         // No key has this name, so the lookup on entry fails and the trigger
                         // never fires.
                         t->keycode = "Banana";
                         return *t;
                       },
                       false},
        BadSettingCase{"NoNavigationAgent", "IsOnOffMeshLinkTrigger",
                       [](SceneObject& o) -> BaseTrigger& { return *o.AddComponent<IsOnOffMeshLinkTrigger>(); }, false},
        BadSettingCase{"NoCamera", "No main camera found, 'InPlayerViewTrigger' will not work without a main camera.",
                       [](SceneObject& o) -> BaseTrigger& { return *o.AddComponent<InPlayerViewTrigger>(); }, false},
        // Without candidates it still goes to its own transition state.
        BadSettingCase{"NoRandomStates", "The 'Go To Random State Trigger' requires at least 1 possible state!",
                       [](SceneObject& o) -> BaseTrigger& { return *o.AddComponent<GoToRandomStateTrigger>(); }, true}),
    CaseName);

// --- Keys, layers, groups ----------------------------------------------------------------------

TEST_F(TriggerTest, KeyTriggersFireInTheFrameTheKeyGoesDownOrUp) {
  auto& down = Wire<KeyDownTrigger>();
  Start();
  EXPECT_FALSE(Fired());
  world.input.PressKey("E");
  EXPECT_TRUE(FiresNextFrame());
  EXPECT_FALSE(FiresNextFrame()) << "held is not going down";
  down.keycode = "Space";
  // E goes up in the same frame in which Space goes down. That uses up E's release, which is why
  // the key-up trigger added below sees nothing at first.
  world.input.ReleaseKey("E");
  world.input.PressKey("Space");
  EXPECT_TRUE(FiresNextFrame()) << "the key is looked up again when the state is entered";

  // Takes the key-down trigger out of Idle's list, so that from here on only the key-up trigger
  // can lead to Chase.
  idle.triggers.clear();
  Wire<KeyUpTrigger>();
  EXPECT_FALSE(FiresNextFrame()) << "E went up a frame ago";
  world.input.PressKey("E");
  EXPECT_FALSE(FiresNextFrame());
  world.input.ReleaseKey("E");
  EXPECT_TRUE(FiresNextFrame());
}

TEST_F(TriggerTest, SameLayerLooksForAnyTargetOnTheAgentsLayer) {
  Wire<InSameLayerTrigger>();
  enemy.SetLayer(12);
  MakeTarget("Hero", {0, 0, 5}).SetLayer(10);
  Start();
  EXPECT_FALSE(Fired());
  // At 50 m the decoy is ten times as far away as the hero, which shows that only the layer
  // counts.
  MakeTarget("Decoy", {0, 0, 50}).SetLayer(12);
  EXPECT_TRUE(FiresNextFrame());
}

TEST_F(TriggerTest, AGroupFiresWhenOneOfItsSubTriggersDoes) {
  auto& group = Wire<GroupTrigger>();
  // Added directly and not through Wire, so Idle does not ask these two itself. They count only
  // through the group, whose own transition leads to Chase.
  auto* low = enemy.AddComponent<LowHealthTrigger>();
  auto* near = enemy.AddComponent<WithinDistanceTrigger>();
  near->distanceThreshold = 2;
  group.subTriggers = {low, near};
  MakeTarget("Hero", {0, 0, 10});
  Start();
  EXPECT_FALSE(Fired());
  fsm->health = 20;
  EXPECT_TRUE(FiresNextFrame());
  // Full health silences the first sub-trigger, so the next firing can come only from the new
  // target at 1 m, inside the 2 m threshold.
  fsm->health = 100;
  MakeTarget("Other", {0, 0, 1});
  EXPECT_TRUE(FiresNextFrame()) << "the sub-trigger shares the group's targets";
}

// --- Time --------------------------------------------------------------------------------------

TEST_F(TriggerTest, ATimerFiresOnTheFirstFrameAfterItsDurationAndRestartsWithItsState) {
  auto& timer = Wire<TimerTrigger>();
  timer.duration = 2;
  // Before its time is up the timer's answer is no. If inversion applied, it would fire on the
  // very first tick.
  timer.invertResult = true;  // has no effect on a timer
  // Starts the agent by hand, because this test needs its own step from the first frame on.
  fsm->initialState = &idle;
  enemy.SetActive(true);
  constexpr float step = 0.25f;  // exact in binary, so the boundary is exact
  world.Step(step);
  EXPECT_FLOAT_EQ(timer.timerExpiration, 2.25f) << "entered at 0.25";
  // Eight steps lead from 0.5 to 2.25 s, and the timer must stay quiet in all of them, even when
  // the clock equals the expiration. It needs a time strictly later.
  while (world.time.GameTime() < 2.25f) {
    world.Step(step);
    ASSERT_FALSE(Fired()) << "at " << world.time.GameTime();
  }
  world.Step(step);
  EXPECT_TRUE(Fired()) << "at 2.5, the first frame past 2.25";
  // Entry at 2.5 s moves the expiration to 4.5 s, so the next frame is far too early.
  EXPECT_FALSE(FiresNextFrame()) << "entering the state again restarts it";
}

TEST_F(TriggerTest, ATimersSpreadStaysStrictlyWithinItsBounds) {
  auto& timer = Wire<TimerTrigger>();
  timer.duration = 2;
  timer.plusOrMinusDuration = 0.5f;
  Start();
  // Both start outside the possible range of 1.5 to 2.5, so the first delay replaces them.
  float shortest = 10, longest = 0;
  for (int i = 0; i < 200; ++i) {
    fsm->ChangeActiveState(&idle);
    // Entering a state takes no game time, so this difference is exactly the delay just drawn,
    // apart from rounding.
    float delay = timer.timerExpiration - world.time.GameTime();
    shortest = std::min(shortest, delay);
    longest = std::max(longest, delay);
  }
  EXPECT_GT(shortest, 1.5f);
  EXPECT_LT(longest, 2.5f);
  // If the draws are even over the range, missing the part below 1.8 in 200 tries has a chance of
  // 0.7 to the power 200, which is practically nil.
  EXPECT_LT(shortest, 1.8f) << "the spread is used";
  EXPECT_GT(longest, 2.2f);
}

// --- Random choice -----------------------------------------------------------------------------

TEST_F(TriggerTest, TheRandomDrawWalksDownFromOneThroughTheWeights) {
  ProbeState& flee = AddState("Flee");
  ProbeState& patrol = AddState("Patrol");
  auto& random = Wire<GoToRandomStateTrigger>();
  random.states = {&flee, &patrol};
  random.weights = {0.25f, 0.25f};
  Start();
  struct Draw {
    float value;
    BaseState* chosen;
  };
  for (Draw d : {Draw{0.8f, &flee}, Draw{0.6f, &patrol}, Draw{0.4f, &chase}, Draw{0.75f, &patrol}}) {
    BaseState* chosen = nullptr;
    // The draw is passed in, which makes the result predictable, and true comes back even when no
    // candidate was chosen.
    EXPECT_TRUE(random.GetRandomResult(*fsm, chosen, d.value));
    EXPECT_EQ(chosen, d.chosen) << "draw " << d.value;
  }
  random.weights = {0.25f};  // the second weight is missing and counts as 0
  BaseState* chosen = nullptr;
  // Patrol's weight of 0 leaves the bound at 0.75, so 0.6 is now below it and falls through to
  // Chase.
  random.GetRandomResult(*fsm, chosen, 0.6f);
  EXPECT_EQ(chosen, &chase);
  ExpectOneReport("GoToRandomStateTrigger");
}

TEST_F(TriggerTest, TheRandomTriggerGoesToTheStateItDrewAndIgnoresInversion) {
  ProbeState& flee = AddState("Flee");
  ProbeState& patrol = AddState("Patrol");
  auto& random = Wire<GoToRandomStateTrigger>();
  random.states = {&flee, &patrol};
  // The weights add up to 1, which leaves no share for the trigger's own transition state.
  random.weights = {0.5f, 0.5f};
  random.invertResult = true;
  Start();
  int fled = 0;
  for (int i = 0; i < 200; ++i) {
    // The last turn left Idle for a drawn state, so Idle is entered again to make the trigger draw
    // anew.
    fsm->ChangeActiveState(&idle);
    Frames(1);
    ASSERT_EQ(fsm->currentState.Get(), random.result.Get());
    fled += fsm->currentState.Get() == &flee;
  }
  // With even odds about 100 of the 200 draws go to Flee, with a standard deviation near 7. The
  // limits lie 30 away, more than four deviations, so chance alone hardly ever fails this.
  EXPECT_GT(fled, 70);
  EXPECT_LT(fled, 130);
}

}  // namespace
}  // namespace sg::test
