/*
 * Pins down the order in which an agent's state machine calls its states and triggers. The probes
 * add a line such as "Idle.Init" to `lines` when they are called, and many tests compare the whole
 * list, so an extra, missing or moved call fails. Begin enters the given state and runs the first
 * tick; Frames runs more. A tick asks the machine's own triggers, then those of the current state,
 * and reaches Reason and Action only if none of the latter fired. The last test covers the save id
 * counter on its own.
 */
#include "AgentFixture.h"
#include "ai/states/StateSkeleton.h"
#include "ai/triggers/TriggerSkeleton.h"

namespace sg::test {
namespace {

using Lines = std::vector<std::string>;

// Entry and the first tick happen in the same frame, so Init is followed at once by Reason and
// Action.
TEST_F(AgentTest, StartEntersTheInitialStateThenTicks) {
  ProbeState& idle = AddState("Idle");
  Begin(&idle);
  EXPECT_EQ(lines, (Lines{"Idle.Init", "Idle.Reason", "Idle.Action"}));
  EXPECT_EQ(fsm->currentState.Get(), &idle);
  EXPECT_EQ(fsm->previousState.Get(), nullptr);
  EXPECT_TRUE(fsm->IsActive());
}

TEST_F(AgentTest, TheFirstStateTriggerThatFiresWinsAndEndsTheFrame) {
  ProbeState& idle = AddState("Idle");
  ProbeState& chase = AddState("Chase");
  // Second leads back to Idle, so if it were asked as well, the machine would not end up in Chase.
  idle.triggers = {&AddTrigger("First", true, &chase), &AddTrigger("Second", true, &idle)};
  Begin(&idle);
  EXPECT_EQ(lines, (Lines{"Idle.Init", "First.Evaluate", "Idle.End", "Chase.Init"}))
      << "the second trigger is not evaluated, the old state neither reasons nor acts";
  EXPECT_EQ(fsm->currentState.Get(), &chase);
  EXPECT_EQ(fsm->previousState.Get(), &idle);
}

TEST_F(AgentTest, AReasonOfFalseSkipsTheAction) {
  ProbeState& idle = AddState("Idle");
  idle.reasonResult = false;
  Begin(&idle);
  EXPECT_EQ(lines, (Lines{"Idle.Init", "Idle.Reason"}));
}

// Parent answers false, which inversion turns into true, and then its sub-triggers are asked in
// list order. Sub2 fires and makes its own transition first, then Parent makes its own. SubTarget
// is therefore entered and left within one tick, and ParentTarget is what remains.
TEST_F(AgentTest, AnInvertedTriggerFiresThroughItsSecondSubTrigger) {
  ProbeState& idle = AddState("Idle");
  ProbeState& subTarget = AddState("SubTarget");
  ProbeState& parentTarget = AddState("ParentTarget");
  ProbeTrigger& parent = AddTrigger("Parent", false, &parentTarget);
  parent.invertResult = true;
  parent.subTriggers = {&AddTrigger("Sub1", false, nullptr), &AddTrigger("Sub2", true, &subTarget)};
  idle.triggers = {&parent};
  Begin(&idle);
  EXPECT_EQ(lines, (Lines{"Idle.Init", "Parent.Evaluate", "Sub1.Evaluate", "Sub2.Evaluate", "Idle.End",
                          "SubTarget.Init", "SubTarget.End", "ParentTarget.Init"}));
  EXPECT_EQ(fsm->currentState.Get(), &parentTarget);
  EXPECT_EQ(parent.subTriggers[0]->parentTrigger.Get(), &parent);
}

// A trigger with sub-triggers fires when its own answer holds and at least one sub-trigger fires.
// In the first frame Parent says true but No says false, so Idle stays.
TEST_F(AgentTest, SubTriggersMustHoldTooAndOnlyUntilOneFires) {
  ProbeState& idle = AddState("Idle");
  ProbeState& chase = AddState("Chase");
  ProbeTrigger& parent = AddTrigger("Parent", true, &chase);
  ProbeTrigger& no = AddTrigger("No", false, nullptr);
  parent.subTriggers = {&no};
  idle.triggers = {&parent};
  Begin(&idle);
  EXPECT_EQ(fsm->currentState.Get(), &idle) << "no sub-trigger fired";
  no.answer = true;
  parent.AddSubTrigger(&AddTrigger("Late", true, nullptr));
  // Drops the first frame's calls, so that the count of Late below covers only the frame in which
  // No answers true.
  lines.clear();
  Frames(1);
  EXPECT_EQ(fsm->currentState.Get(), &chase);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Late.Evaluate"), 0) << "the OR stops at the first that fires";
}

struct InversionCase {
  const char* name;
  bool answer;
  bool invert;
  // When false, the trigger ignores `invert` and its plain answer counts.
  bool invertible;
  bool enabled;
  bool fires;
  // Whether Evaluate is called at all, which tells a disabled trigger from one that was asked and
  // said no.
  bool evaluated;
};
class InversionTest : public AgentTest, public ::testing::WithParamInterface<InversionCase> {};

TEST_P(InversionTest, FiresAsTheTableSays) {
  const InversionCase& c = GetParam();
  ProbeState& idle = AddState("Idle");
  ProbeState& chase = AddState("Chase");
  ProbeTrigger& t = AddTrigger("T", c.answer, &chase);
  t.invertResult = c.invert;
  t.invertible = c.invertible;
  t.SetEnabled(c.enabled);
  idle.triggers = {&t};
  Begin(&idle);
  EXPECT_EQ(fsm->currentState.Get() == &chase, c.fires);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "T.Evaluate") > 0, c.evaluated);
}
// Inversion is applied to an answer, and a disabled trigger gives none. DisabledInverted would
// fire if a skipped trigger were treated as false and then inverted, so that row keeps the two
// steps in order.
INSTANTIATE_TEST_SUITE_P(Triggers, InversionTest,
                         ::testing::Values(InversionCase{"True", true, false, true, true, true, true},
                                           InversionCase{"False", false, false, true, true, false, true},
                                           InversionCase{"InvertedFalse", false, true, true, true, true, true},
                                           InversionCase{"InvertedTrue", true, true, true, true, false, true},
                                           InversionCase{"NotInvertible", true, true, false, true, true, true},
                                           InversionCase{"Disabled", true, false, true, false, false, false},
                                           InversionCase{"DisabledInverted", false, true, true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgentTest, AFiredTriggerWithoutATargetEndsTheStateWhichStaysCurrent) {
  ProbeState& idle = AddState("Idle");
  ProbeTrigger& t = AddTrigger("T", true, nullptr);
  idle.triggers = {&t};
  std::vector<std::pair<BaseState*, BaseState*>> told;
  // Added before Begin, so that the entry into Idle is recorded as the first of the two changes.
  fsm->onStateChanged.Add([&](BaseState* now, BaseState* before) { told.emplace_back(now, before); });
  Begin(&idle);
  EXPECT_EQ(lines, (Lines{"Idle.Init", "T.Evaluate", "Idle.End"})) << "no entry work again";
  EXPECT_EQ(fsm->currentState.Get(), &idle);
  EXPECT_EQ(fsm->previousState.Get(), &idle);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], std::make_pair(static_cast<BaseState*>(&idle), static_cast<BaseState*>(nullptr)));
  // Listeners get the target of the change, here null, although currentState still points to Idle.
  // A listener that uses its first argument must therefore allow for null.
  EXPECT_EQ(told[1], std::make_pair(static_cast<BaseState*>(nullptr), static_cast<BaseState*>(&idle)));
}

// Being in the target state already is no reason to skip the change. Other tests rely on this to
// set up a state's triggers afresh.
TEST_F(AgentTest, ChangingToTheCurrentStateRunsItsExitAndEntryAgain) {
  ProbeState& idle = AddState("Idle");
  Begin(&idle);
  lines.clear();
  fsm->ChangeActiveState(&idle);
  EXPECT_EQ(lines, (Lines{"Idle.End", "Idle.Init"}));
}

// A name or index that matches nothing leaves the machine as it was, without running any exit or
// entry. With two states the valid indices are 0 and 1, so 2 and -1 test both edges.
TEST_F(AgentTest, StatesAreChangedByNameAndIndexOnlyWhenTheyExist) {
  ProbeState& idle = AddState("Idle");
  ProbeState& chase = AddState("Chase");
  Begin(&idle);
  lines.clear();
  fsm->ChangeActiveStateByName("chase");  // names are case-sensitive
  fsm->ChangeActiveStateByName("Nobody");
  fsm->ChangeActiveStateByIndex(-1);
  fsm->ChangeActiveStateByIndex(2);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(fsm->GetStateByIndex(2), nullptr);
  EXPECT_EQ(fsm->GetStateByIndex(-1), nullptr);
  fsm->ReplaceStateAtIndex(&idle, 5);
  EXPECT_EQ(fsm->StateCount(), 2);
  EXPECT_EQ(fsm->states[1].Get(), &chase);

  fsm->ChangeActiveStateByName("Chase");
  EXPECT_EQ(fsm->currentState.Get(), &chase);
  fsm->ChangeActiveStateByIndex(0);
  EXPECT_EQ(fsm->currentState.Get(), &idle);
  EXPECT_EQ(lines, (Lines{"Idle.End", "Chase.Init", "Chase.End", "Idle.Init"}));
}

TEST_F(AgentTest, StatesAreFoundByNameAndClass) {
  ProbeState& a = AddState("A");
  ProbeState& b = AddState("B");
  Begin(&a);
  EXPECT_EQ(fsm->GetStateByName("B"), &b);
  EXPECT_EQ(fsm->GetStateByName("C"), nullptr);
  const TypeInfo& probe = *registry::Find("ProbeState");
  // With several states of one class the first in the list is returned, while GetStates returns
  // them all in list order.
  EXPECT_EQ(fsm->GetState(probe), &a);
  EXPECT_EQ(fsm->GetStates(probe), (std::vector<BaseState*>{&a, &b}));
  EXPECT_EQ(fsm->GetState(*registry::Find("StateSkeleton")), nullptr);
  EXPECT_EQ(fsm->GetState<ProbeState>(), &a);
  EXPECT_EQ(fsm->GetState<BaseState>(), &a) << "a subclass counts for GetState<T>";
}

// Unlike a state's own triggers, a global one that fires does not end the tick. G1 moves to Flee,
// G2 is still asked and moves on to Hide, and Hide then reasons and acts in the same frame. When
// several fire, the last one decides.
TEST_F(AgentTest, GlobalTriggersAreAllEvaluatedEveryTickBeforeTheState) {
  ProbeState& idle = AddState("Idle");
  ProbeState& flee = AddState("Flee");
  ProbeState& hide = AddState("Hide");
  ProbeTrigger& first = AddTrigger("G1", true, &flee);
  ProbeTrigger& second = AddTrigger("G2", true, &hide);
  fsm->triggers = {&first, &second};
  Begin(&idle);
  EXPECT_EQ(lines, (Lines{"Idle.Init", "G1.Evaluate", "Idle.End", "Flee.Init", "G2.Evaluate", "Flee.End", "Hide.Init",
                          "Hide.Reason", "Hide.Action"}));
  EXPECT_EQ(fsm->currentState.Get(), &hide);
}

// Global triggers are set up again on each change of state, whichever state is entered. A state's
// own triggers are set up only on entry to that state, so leaving Chase for Idle keeps Own at 1.
TEST_F(AgentTest, GlobalTriggersAreInitialisedAtCreationAndEveryChange) {
  ProbeState& idle = AddState("Idle");
  ProbeState& chase = AddState("Chase");
  ProbeTrigger& global = AddTrigger("G", false, nullptr);
  ProbeTrigger& own = AddTrigger("Own", false, nullptr);
  fsm->triggers = {&global};
  chase.triggers = {&own};
  Begin(&idle);
  EXPECT_EQ(global.inits, 2);  // creation, start
  fsm->ChangeActiveState(&chase);
  EXPECT_EQ(global.inits, 3);
  EXPECT_EQ(own.inits, 1) << "a state's triggers are initialised when it is entered";
  fsm->ChangeActiveState(&idle);
  EXPECT_EQ(own.inits, 1);
}

// Global triggers are asked even when no state is current, so one of them can bring a machine
// without an initial state into its first state.
TEST_F(AgentTest, WithoutAStateTheTickSkipsWhatNeedsOne) {
  ProbeState& flee = AddState("Flee");
  ProbeTrigger& global = AddTrigger("G", false, &flee);
  fsm->triggers = {&global};
  Begin(nullptr);
  EXPECT_EQ(fsm->currentState.Get(), nullptr);
  EXPECT_EQ(lines, (Lines{"G.Evaluate"}));
  global.answer = true;
  Frames(1);
  EXPECT_EQ(fsm->currentState.Get(), &flee);
}

// Time spent frozen is not made up for: after four frozen frames, one running frame gives exactly
// one Reason and one Action.
TEST_F(AgentTest, AnInactiveAgentOrStoppedTimeFreezesTheTick) {
  ProbeState& idle = AddState("Idle");
  Begin(&idle);
  lines.clear();
  fsm->SetActive(false);
  Frames(2);
  fsm->SetActive(true);
  world.time.SetTimeScale(0);
  Frames(2);
  EXPECT_TRUE(lines.empty());
  world.time.SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(lines, (Lines{"Idle.Reason", "Idle.Action"}));
}

// The time is measured from the last Action, not from the last tick. Three frames without an
// action and the one that acts again add up to 4 * frame, so a state that moves by deltaTime must
// expect a large step after a pause.
TEST_F(AgentTest, DeltaTimeIsZeroOnTheFirstActionThenTheTimeBetweenActions) {
  ProbeState& idle = AddState("Idle");
  Begin(&idle);
  EXPECT_FLOAT_EQ(idle.deltaTime, 0);
  Frames(1);
  EXPECT_NEAR(idle.deltaTime, frame, 1e-6);
  idle.reasonResult = false;
  Frames(3);
  idle.reasonResult = true;
  Frames(1);
  EXPECT_NEAR(idle.deltaTime, 4 * frame, 1e-5);
}

TEST_F(AgentTest, EntryPlaysARandomAnimationRecordEvenAnEmptySlot) {
  ProbeState& idle = AddState("Idle");
  auto* walk = enemy.AddComponent<AIAnimationState>();
  walk->name = "walk";
  idle.animationStates = {walk, nullptr};
  std::vector<AIAnimationState*> played;
  fsm->onPlayAnimation.Add([&](AIAnimationState* s) { played.push_back(s); });
  Begin(&idle);
  for (int i = 0; i < 40; ++i) fsm->ChangeActiveState(&idle);
  // One request comes from Begin and 40 from the loop. An empty slot also sends a request, with a
  // null record, so listeners must accept null.
  ASSERT_EQ(played.size(), 41u);
  long walks = std::count(played.begin(), played.end(), walk);
  // If both slots are equally likely, about 20 of the 41 are walks, so the accepted 6 to 35 leaves
  // wide room for chance.
  EXPECT_GT(walks, 5);
  EXPECT_LT(walks, 36) << "both slots come up";
  idle.animationStates.clear();
  fsm->ChangeActiveState(&idle);
  EXPECT_EQ(played.size(), 41u) << "no slot, no request";
}

// Evaluation goes down through the sub-triggers, so a loop would never end. Beginning breaks this
// one by dropping B from A's list, while B keeps A. AddSubTrigger also refuses a trigger as its
// own child.
TEST_F(AgentTest, ACycleOfSubTriggersIsRefusedWithAnError) {
  ProbeState& idle = AddState("Idle");
  ProbeTrigger& a = AddTrigger("A", true, nullptr);
  ProbeTrigger& b = AddTrigger("B", true, nullptr);
  a.subTriggers = {&b};
  b.subTriggers = {&a};
  idle.triggers = {&a};
  Begin(&idle);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "leads back to it"));
  EXPECT_TRUE(a.subTriggers.empty()) << "the link that closed the loop is gone";
  ASSERT_EQ(b.subTriggers.size(), 1u);
  b.AddSubTrigger(&b);
  EXPECT_EQ(b.subTriggers.size(), 1u);
  Frames(2);  // and nothing recurses for ever
}

TEST(SaveIdTest, IdsAreHandedOutInOrderAndNeverBelowOneSet) {
  // The counter is static and outlives each World, so it is set back here to make the first id 1
  // whatever ran before.
  SaveIdDistributor::currentId = 0;
  World world;
  SceneObject& o = world.CreateObject("O");
  auto* a = o.AddComponent<StateSkeleton>();
  auto* b = o.AddComponent<StateSkeleton>();
  EXPECT_EQ(a->GetSaveID(), 1);
  EXPECT_EQ(b->GetSaveID(), 2);
  EXPECT_EQ(a->GetSaveID(), 1) << "kept once given";
  a->SetSaveID(10);
  // Setting 10 by hand moved the counter up to 10, so the next id is 11 and cannot clash with the
  // one set.
  EXPECT_EQ(o.AddComponent<TriggerSkeleton>()->GetSaveID(), 11);
  b->SetSaveID(3);
  EXPECT_EQ(o.AddComponent<TriggerSkeleton>()->GetSaveID(), 12) << "a lower id does not turn the counter back";
  EXPECT_EQ(SaveIdDistributor::GetId(7), 7);
}

}  // namespace
}  // namespace sg::test
