/*
 * Runs the movement and change states on a real agent and checks where they send it, when they
 * hand over to another state and what they report when a setting is missing. A test adds states to
 * the agent, sets their fields, makes targets and calls Begin; then it moves objects by hand, runs
 * frames and reads the state's fields or the agent's current state. Requested moves reach the
 * tests through a listener on externalMove, which records the last point and speed, so the agent
 * stays where the test puts it. The listener has to be attached before Begin to catch the move
 * made on entry.
 */
#include <cmath>

#include "AgentFixture.h"
#include "ai/combat/HelpState.h"
#include "ai/core/SetPatrolPoints.h"
#include "ai/states/ChangeState.h"
#include "ai/states/ChangeTagState.h"
#include "ai/states/FleeState.h"
#include "ai/states/FollowState.h"
#include "ai/states/IdleState.h"
#include "ai/states/PatrolState.h"
#include "ai/states/SeekState.h"
#include "platform/physics/BoxCollider.h"

namespace sg::test {
namespace {

using Names = std::vector<std::string>;

// The states' own parts on the agent's object, with a probe as the state they hand over to.
class MovementTest : public AgentTest {
 protected:
  template <class S>
  S& Add() {
    S* s = enemy.AddComponent<S>();
    // Attaching the component is not enough: the agent's state list has to name it too, as the
    // scene files do with their states array.
    fsm->states.emplace_back(s);
    return *s;
  }
  // What the agent was last asked to walk to, and how fast.
  void ListenToMoves() {
    fsm->externalMove.Add([this](Vector3 point, float speed, float) {
      lastMove = point;
      lastSpeed = speed;
    });
  }
  Vector3 Here() const { return enemy.GetTransform().Position(); }
  // NaN marks that no move has been asked for. It equals nothing, itself included, so a comparison
  // with a real point fails until the listener has run, and isnan shows that a state stood still.
  Vector3 lastMove{NAN, NAN, NAN};
  float lastSpeed = NAN;
};

// --- Patrol ------------------------------------------------------------------------------------

class PatrolTest : public MovementTest {
 protected:
  // A group of points 10 m apart along x, in the order given (not the order they are walked).
  Transform& Group(const Names& names) {
    SceneObject& group = world.CreateObject("Points");
    float x = 0;
    for (const std::string& n : names) {
      SceneObject& p = world.CreateObject(n, &group.GetTransform());
      // The step is added before use, so the first point is at x 10, the second at 20 and the
      // third at 30.
      p.GetTransform().SetPosition({x += 10, 0, 20});
    }
    return group.GetTransform();
  }
  // Only fields are set here; the points are not sorted yet. A test that needs patrolPoints before
  // entry calls SortPatrolPoints itself.
  PatrolState& Patrol(const Names& names, PatrolMode mode, ContinuePatrolMode resume = ContinuePatrolMode::Reset) {
    PatrolState& patrol = Add<PatrolState>();
    patrol.patrolPointsGroup = &Group(names);
    patrol.patrolMode = mode;
    patrol.continuePatrolMode = resume;
    return patrol;
  }
  // Which point the agent walks to, frame after frame, when it gets to each one at once.
  Names Walk(PatrolState& patrol, int frames) {
    Names walked;
    for (int i = 0; i < frames; ++i) {
      Transform* target = patrol.GetCurrentPatrolTarget();
      // A patrol with no current target ends the walk early, so the result can be shorter than the
      // number of frames asked for.
      if (!target) break;
      walked.push_back(target->Name());
      // Puts the agent right on the point, at distance 0, so the next frame counts it as reached
      // and moves the patrol on by one.
      enemy.GetTransform().SetPosition(target->Position());
      Frames(1);
    }
    return walked;
  }
  static Names NamesOf(const PatrolState& patrol) {
    Names out;
    for (const Ref<Transform>& p : patrol.patrolPoints) out.push_back(p->Name());
    return out;
  }
};

TEST_F(PatrolTest, PointsAreOrderedByNameAsTextCaseBlindSkippingInactiveBranches) {
  PatrolState& patrol = Patrol({"2", "10", "b", "1", "A", "a"}, PatrolMode::Loop);
  Transform& group = *patrol.patrolPointsGroup;
  world.CreateObject("3", group.Find("2"));  // below another point: still a point
  SceneObject& hidden = world.CreateObject("0", &group);
  hidden.SetActive(false);
  // Active in itself, but below an inactive object: the whole branch has to be skipped, not just
  // its top.
  world.CreateObject("00", &hidden.GetTransform());
  patrol.SortPatrolPoints();
  // As text, "10" comes before "2". "a" and "A" are equal when case is ignored, and "a" comes
  // first although "A" was created before it, so creation order does not settle the tie.
  EXPECT_EQ(NamesOf(patrol), (Names{"1", "10", "2", "3", "a", "A", "b"}));
}

// The length of the expected walk also sets how many frames are run.
struct WalkCase {
  const char* name;
  PatrolMode mode;
  Names walked;
};
class PatrolWalkTest : public PatrolTest, public ::testing::WithParamInterface<WalkCase> {};

// Entered with Reset, from far away: the walk starts at the first point.
TEST_P(PatrolWalkTest, WalksThePointsInTurn) {
  PatrolState& patrol = Patrol({"C", "A", "B"}, GetParam().mode);
  Begin(&patrol);
  EXPECT_EQ(Walk(patrol, static_cast<int>(GetParam().walked.size())), GetParam().walked);
}
// PingPong visits the last point twice when it turns but the first just once: the indices run 0,
// 1, 2, 2, 1, 0, 1, 2.
INSTANTIATE_TEST_SUITE_P(Modes, PatrolWalkTest,
                         ::testing::Values(WalkCase{"Loop", PatrolMode::Loop, {"A", "B", "C", "A", "B", "C", "A"}},
                                           WalkCase{"PingPongTurnsAtBothEnds",
                                                    PatrolMode::PingPong,
                                                    {"A", "B", "C", "C", "B", "A", "B", "C"}},
                                           WalkCase{"OnceStopsAfterTheLast", PatrolMode::Once, {"A", "B", "C"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatrolTest, AOncePatrolHandsOverAfterTheLastPointWithTheIndexBackAtZero) {
  ProbeState& done = AddState("Done");
  PatrolState& patrol = Patrol({"A", "B"}, PatrolMode::Once);
  patrol.patrolEndedState = &done;
  Begin(&patrol);
  // Five frames are asked for but two names come back, because the patrol has no current target
  // once the last point is done.
  EXPECT_EQ(Walk(patrol, 5), (Names{"A", "B"}));
  Frames(1);
  EXPECT_EQ(fsm->currentState.Get(), &done);
  EXPECT_EQ(patrol.currentPatrolPoint, 0);
}

// Indices into the sorted points, where 0 is A, 1 is B and 2 is C.
struct ResumeCase {
  const char* name;
  ContinuePatrolMode mode;
  int before;  // the point walked to when the state was left
  int after;
};
class PatrolResumeTest : public PatrolTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(PatrolResumeTest, ReEnteredNextToTheLastPoint) {
  PatrolState& patrol = Patrol({"A", "B", "C"}, PatrolMode::Loop, GetParam().mode);
  ProbeState& other = AddState("Other");
  Begin(&other);
  // Set while another state is current, so that entering the patrol decides whether the index is
  // kept or replaced.
  patrol.currentPatrolPoint = GetParam().before;
  // The points are at x 10, 20 and 30, so C, index 2, is nearest at 1 m. The next one after it is
  // index 3, which wraps to 0.
  enemy.GetTransform().SetPosition({29, 0, 20});  // by C
  fsm->ChangeActiveState(&patrol);
  // No frame is run after the change, so the index shows what entry alone chose.
  EXPECT_EQ(patrol.currentPatrolPoint, GetParam().after);
}
INSTANTIATE_TEST_SUITE_P(Resume, PatrolResumeTest,
                         ::testing::Values(ResumeCase{"Reset", ContinuePatrolMode::Reset, 1, 0},
                                           ResumeCase{"ContinuePrevious", ContinuePatrolMode::ContinuePrevious, 1, 1},
                                           ResumeCase{"NearestNode", ContinuePatrolMode::NearestNode, 1, 2},
                                           ResumeCase{"NearestNextNodeWrapsToTheFirst",
                                                      ContinuePatrolMode::NearestNextNode, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A random pick does not repeat the current point, which leaves a single choice when there are
// two. The order is therefore fixed and the test needs no seed.
TEST_F(PatrolTest, ARandomPatrolOverTwoPointsAlternates) {
  PatrolState& patrol = Patrol({"A", "B"}, PatrolMode::Random);
  Begin(&patrol);
  EXPECT_EQ(Walk(patrol, 6), (Names{"A", "B", "A", "B", "A", "B"}));
}

TEST_F(PatrolTest, TheAgentWalksToTheCurrentPointAndMovesOnOnlyWithinTheThreshold) {
  ListenToMoves();
  PatrolState& patrol = Patrol({"A", "B"}, PatrolMode::Loop);
  patrol.movementSpeed = 2.5f;
  Begin(&patrol);
  EXPECT_EQ(lastMove, Vector3(10, 0, 20));
  EXPECT_FLOAT_EQ(lastSpeed, 2.5f);
  enemy.GetTransform().SetPosition({10, 0, 21});  // exactly at the threshold: not yet
  Frames(1);
  EXPECT_EQ(patrol.currentPatrolPoint, 0);
  // The distance has to be below the threshold: 1 m keeps the index at 0, 0.99 m moves it to 1.
  enemy.GetTransform().SetPosition({10, 0, 20.99f});
  Frames(1);
  EXPECT_EQ(patrol.currentPatrolPoint, 1);
  EXPECT_EQ(fsm->thisTFM->Find("RotationHelper")->LocalPosition(), Vector3(0, 0, 1));
}

TEST_F(PatrolTest, PointsSetByArrayNeedTwoAndAGroupComponentHandsItsPointsOver) {
  PatrolState& patrol = Patrol({"A", "B", "C"}, PatrolMode::Loop);
  patrol.SortPatrolPoints();
  // One point is refused with an error, and the three points already there are kept.
  patrol.SetPatrolPoints(std::vector<Ref<Transform>>{patrol.patrolPoints[2]});
  EXPECT_TRUE(
      world.log.Contains(LogLevel::Error, "In order to set patrol points, the array must contain at least two points"));
  EXPECT_EQ(NamesOf(patrol), (Names{"A", "B", "C"}));

  auto* handOver = enemy.AddComponent<SetPatrolPoints>();
  // Given as Y, X and expected as X, Y: a group handed over this way is sorted as well.
  handOver->patrolPoints = &Group({"Y", "X"});
  Begin(&patrol);  // the component hands its group over when it is created
  EXPECT_EQ(NamesOf(patrol), (Names{"X", "Y"}));
  // The cast picks the overload that takes a group. Unlike the array that is too short, a null
  // group empties the list.
  patrol.SetPatrolPoints(static_cast<Transform*>(nullptr));
  EXPECT_TRUE(patrol.patrolPoints.empty());
}

TEST_F(PatrolTest, WithoutPointsItWarnsAndStands) {
  ListenToMoves();
  PatrolState& patrol = Add<PatrolState>();
  Begin(&patrol);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning,
                                 "The variable 'patrolPointsGroup' is unassigned for the 'Patrol' state on Enemy"));
  EXPECT_TRUE(std::isnan(lastSpeed)) << "it never moves";
}

// --- Follow ------------------------------------------------------------------------------------

TEST_F(MovementTest, FollowChasesNearAndGivesUpFarWithHysteresisBetween) {
  ListenToMoves();
  FollowState& follow = Add<FollowState>();
  follow.movementSpeed = 1;
  follow.chaseSpeed = 4;
  SceneObject& player = MakeTarget("Player", {0, 0, 9});
  Begin(&follow);
  struct Step {
    float distance;
    FollowMode mode;
  };
  // The answer at 15 m depends on the mode the agent is already in: chasing goes on when it comes
  // from 9 m, and normal following goes on when it comes back from 21 m. Chasing therefore starts
  // at some distance between 9 and 15 and ends at one between 15 and 21, which makes the order of
  // the steps part of the test.
  for (Step step : {Step{9, FollowMode::Chase}, Step{15, FollowMode::Chase}, Step{21, FollowMode::Normal},
                    Step{15, FollowMode::Normal}, Step{9, FollowMode::Chase}}) {
    player.GetTransform().SetPosition({0, 0, step.distance});
    Frames(1);
    EXPECT_EQ(follow.curFollowMode, step.mode) << "at " << step.distance << " m";
    EXPECT_FLOAT_EQ(lastSpeed, step.mode == FollowMode::Chase ? 4 : 1);
    EXPECT_EQ(lastMove, Vector3(0, 0, step.distance));
  }
}

TEST_F(MovementTest, FollowOutOfSightGoesWhereTheTargetWasLastSeenAtTheModesSpeed) {
  ListenToMoves();
  FollowState& follow = Add<FollowState>();
  follow.chaseSpeed = 4;
  // About 6.3 m away, near enough to chase, and in plain sight: this is the position the agent has
  // to remember.
  SceneObject& player = MakeTarget("Player", {2, 0, 6});
  Begin(&follow);
  ASSERT_EQ(follow.curFollowMode, FollowMode::Chase);
  SceneObject& wall = world.CreateObject("Wall");
  wall.GetTransform().SetPosition({0, 1, 8});
  // Reaches 10 m to each side at z 8, so it covers the line from the agent at the origin to the
  // player's new place at z 12.
  wall.AddComponent<BoxCollider>()->SetSize({20, 4, 0.5f});
  player.GetTransform().SetPosition({-3, 0, 12});  // behind the wall now
  Frames(2);
  EXPECT_EQ(follow.lastSightedPlayer.Get(), nullptr);
  // The point is still the one from before the wall, not the player's present (-3, 0, 12), and the
  // speed stays that of the chase.
  EXPECT_EQ(lastMove, Vector3(2, 0, 6));
  EXPECT_FLOAT_EQ(lastSpeed, 4);
}

// --- Seek ------------------------------------------------------------------------------------

TEST_F(MovementTest, SeekFindsTheNearestTaggedObjectAndHandsOverWhenThere) {
  ListenToMoves();
  ProbeState& arrived = AddState("Arrived");
  SeekState& seek = Add<SeekState>();
  seek.seekItemsWithTag = "Loot";
  seek.seekTargetReachedState = &arrived;
  seek.distanceToTargetThreshold = 0.5f;
  MakeTarget("Far", {0, 0, 9}, "Loot");
  SceneObject& near = MakeTarget("Near", {0, 0, 4}, "Loot");
  Begin(&seek);
  EXPECT_EQ(seek.seekTarget.Get(), &near.GetTransform());
  EXPECT_EQ(lastMove, Vector3(0, 0, 4));
  // The threshold is also kept squared, 0.5 * 0.5, to be compared with squared distances.
  EXPECT_FLOAT_EQ(seek.sqrDistanceToTargetThreshold, 0.25f);
  // Leaves 0.4 m to the target, inside the threshold of 0.5.
  enemy.GetTransform().SetPosition({0, 0, 3.6f});
  Frames(1);
  EXPECT_EQ(fsm->currentState.Get(), &arrived);

  fsm->ChangeActiveState(&seek);
  // Cleared after the entry, so the lines checked below come from the next frame alone.
  lines.clear();
  Frames(1);
  EXPECT_EQ(fsm->currentState.Get(), &arrived) << "a target left standing is reached again at once";
  EXPECT_EQ(lines, (Names{"Arrived.Init"})) << "the seek state changed it from Reason: no action that frame";
}

TEST_F(MovementTest, SeekCanDestroyWhatItReachedAndThenSearchesAgain) {
  SeekState& seek = Add<SeekState>();
  seek.seekItemsWithTag = "Loot";
  seek.destroyTargetWhenReached = true;
  // The state hands over to itself, and that new entry is what makes it search again after the
  // target is gone.
  seek.seekTargetReachedState = &seek;
  MakeTarget("Loot", {0, 0, 0.1f}, "Loot");
  Begin(&seek);
  Frames(1);
  EXPECT_EQ(world.Find("Loot"), nullptr);
  Frames(1);
  EXPECT_EQ(seek.seekTarget.Get(), nullptr) << "nothing left to seek";
}

// --- Flee ------------------------------------------------------------------------------------

TEST_F(MovementTest, FleeStepsAwayFromTheNearestTargetOrAlongItsDirection) {
  ListenToMoves();
  FleeState& flee = Add<FleeState>();
  flee.directionSeekDistance = 2;
  // The target is 5 m away, so the direction away from it is (-0.6, 0, -0.8). Times the seek
  // distance of 2, this gives the point (-1.2, 0, -1.6).
  MakeTarget("Player", {3, 0, 4});
  Begin(&flee);
  EXPECT_NEAR(lastMove.x, -1.2f, 1e-5);
  EXPECT_NEAR(lastMove.z, -1.6f, 1e-5);
  EXPECT_EQ(flee.currentTarget.Get(), nullptr);

  // Changed while the state is running: the mode and direction take effect on the next frame
  // without a new entry.
  flee.fleeMode = FleeMode::Direction;
  flee.fleeDirection = {0, 0, 0};
  Frames(1);
  EXPECT_EQ(lastMove, Here()) << "a zero direction keeps the agent where it is";
  flee.fleeDirection = {1, 0, 0};
  Frames(1);
  EXPECT_EQ(lastMove, Here() + Vector3(2, 0, 0));
}

TEST_F(MovementTest, FleeRunsToTheNearestSafePlaceFoundAtEntryAndHandsOverThere) {
  ListenToMoves();
  ProbeState& safe = AddState("Safe");
  FleeState& flee = Add<FleeState>();
  flee.fleeMode = FleeMode::NearestTaggedObject;
  flee.fleeTargetTag = "Shelter";
  flee.fleeTargetReachedState = &safe;
  MakeTarget("Hut", {0, 0, 8}, "Shelter");
  // At 5 m it is nearer than the hut at 8 m, although it lies behind the agent.
  SceneObject& cave = MakeTarget("Cave", {0, 0, -5}, "Shelter");
  Begin(&flee);
  EXPECT_EQ(flee.currentTarget.Get(), &cave.GetTransform());
  EXPECT_EQ(lastMove, Vector3(0, 0, -5));
  // At 1 m this would win if it were considered, so keeping the cave shows that the list from
  // entry is still in use.
  MakeTarget("Closer", {0, 0, 1}, "Shelter");
  Frames(1);
  EXPECT_EQ(flee.currentTarget.Get(), &cave.GetTransform()) << "safe places are gathered once per entry";
  // Leaves 0.8 m to the cave, which is near enough to count as reached with the default settings.
  enemy.GetTransform().SetPosition({0, 0, -4.2f});
  Frames(1);
  EXPECT_EQ(fsm->currentState.Get(), &safe);
}

TEST_F(MovementTest, FleeToAFixedTargetWithoutOneWarnsAndStands) {
  ListenToMoves();
  FleeState& flee = Add<FleeState>();
  flee.fleeMode = FleeMode::FixedTarget;
  Begin(&flee);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Flee To Target isn't set for FleeState"));
  EXPECT_TRUE(std::isnan(lastSpeed));
  // The missing target is not final: setting it later is picked up on the next frame, with no new
  // entry.
  flee.fleeToTarget = &MakeTarget("Door", {5, 0, 5}).GetTransform();
  Frames(1);
  EXPECT_EQ(lastMove, Vector3(5, 0, 5));
  EXPECT_EQ(flee.currentTarget.Get(), flee.fleeToTarget.Get());
}

// --- Help, idle, change ----------------------------------------------------------------------

TEST_F(MovementTest, HelpWalksToTheCalledPointAndHandsOverOnlyWithAReachedState) {
  ListenToMoves();
  HelpState& help = Add<HelpState>();
  ProbeState& busy = AddState("Busy");
  Begin(&busy);
  // The point is set before the state is entered.
  help.helpPoint = {6, 0, 2};
  fsm->ChangeActiveState(&help);  // as a caller does
  Frames(1);
  EXPECT_EQ(lastMove, Vector3(6, 0, 2));
  // Half a metre from the point counts as there, as the handover further down shows without
  // another move.
  enemy.GetTransform().SetPosition({6, 0, 2.5f});
  Frames(2);
  EXPECT_EQ(fsm->currentState.Get(), &help) << "no reached state: it waits at the point";
  ProbeState& fight = AddState("Fight");
  // Assigned while the agent is already waiting, and used on the next frame: arrival is checked
  // again while the state runs, not just once.
  help.helpPointReachedState = &fight;
  Frames(1);
  EXPECT_EQ(fsm->currentState.Get(), &fight);
}

TEST_F(MovementTest, IdleKeepsAMarkerAheadWhileItRunsAndFacesTheNearestTargetWhenAsked) {
  IdleState& idle = Add<IdleState>();
  idle.rotatesTowardTarget = true;
  idle.rotationSpeed = 90;
  MakeTarget("Player", {10, 0, 0});  // to the right
  Begin(&idle);
  Transform* marker = fsm->thisTFM->Find("RotationTarget");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->LocalPosition(), Vector3(0, 0, 1));
  Frames(20);  // 0.4 s at 90 degrees a second: part way
  // 0.4 s * 90 degrees a second gives 36. The tolerance of 2 allows for about one frame, which
  // turns 1.8 degrees.
  EXPECT_NEAR(fsm->thisTFM->EulerAngles().y, 36, 2);
  // Sixty frames would turn 108 degrees in all, more than the 90 needed, so the agent also has to
  // stop once it faces the target.
  Frames(40);
  EXPECT_NEAR(fsm->thisTFM->Forward().x, 1, 1e-3);
  EXPECT_EQ(Here(), Vector3(0, 0, 0)) << "it turns, it does not walk";

  ProbeState& other = AddState("Other");
  fsm->ChangeActiveState(&other);
  Frames(1);
  // The marker belongs to the idle state's run and has to be gone after the agent leaves it, or it
  // would stay behind as a child of the agent.
  EXPECT_EQ(fsm->thisTFM->Find("RotationTarget"), nullptr);
}

TEST_F(MovementTest, ChangeReplacesTheAgentOnceAndChangeTagRetags) {
  ChangeTagState& retag = Add<ChangeTagState>();
  retag.newTag = "Ally";
  Begin(&retag);
  // The new tag is there right after Begin, without a further frame.
  EXPECT_EQ(enemy.tag, "Ally");

  SceneObject& statue = world.CreateObject("Statue");
  // The template is inactive, so an active Statue found below can only be the result of the
  // change.
  statue.SetActive(false);
  ChangeState& change = Add<ChangeState>();
  change.changeInto = &statue;
  enemy.GetTransform().SetPosition({3, 0, 4});
  fsm->ChangeActiveState(&change);
  Frames(1);
  std::vector<SceneObject*> statues;
  for (auto& o : world.Objects())
    if (o->name == "Statue" && o->ActiveSelf()) statues.push_back(o.get());
  // Exactly one active statue stands where the agent was, and the agent itself is gone: it is
  // replaced, not joined.
  ASSERT_EQ(statues.size(), 1u);
  EXPECT_EQ(statues[0]->GetTransform().Position(), Vector3(3, 0, 4));
  EXPECT_EQ(world.Find("Enemy"), nullptr);
}

// Nothing to turn into: the enemy stays, idle in the state, and the setting is reported once.
TEST_F(MovementTest, ChangeWithoutATemplateLeavesTheAgentAndSaysSo) {
  ChangeState& change = Add<ChangeState>();
  Begin(&change);
  // Three frames, so that a report made on each of them would raise the error count above the
  // expected 1.
  Frames(3);
  EXPECT_NE(world.Find("Enemy"), nullptr);
  EXPECT_EQ(fsm->currentState, &change);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "changeInto is not set; the enemy stays as it is"));
}

}  // namespace
}  // namespace sg::test
