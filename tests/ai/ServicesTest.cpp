/*
 * Exercises what an agent offers its states: choosing and seeing targets, turning, moving, playing
 * sounds and passing on animation requests. The tests mostly call these directly and read the
 * result from the agent's fields or from a subscriber, stepping frames where a tick or a delayed
 * destruction matters. ServicesTest starts the agent in SetUp. Tests that must supply a sight
 * transform or a navigation agent beforehand use AgentTest and call Begin themselves, as the agent
 * settles these when it starts.
 */
#include <cmath>

#include "AgentFixture.h"
#include "platform/audio/AudioSource.h"

namespace sg::test {
namespace {

// An agent at the origin looking along +z, started in an idle probe state.
class ServicesTest : public AgentTest {
 protected:
  void SetUp() override {
    idle = &AddState("Idle");
    Begin(idle);
  }
  std::vector<Ref<Transform>> Targets(std::initializer_list<SceneObject*> objects) {
    std::vector<Ref<Transform>> out;
    for (SceneObject* o : objects) out.emplace_back(&o->GetTransform());
    return out;
  }
  // Euler angles run from 0 to 360, so a quarter turn to the left reads 270 rather than -90.
  float Yaw() const { return fsm->thisTFM->EulerAngles().y; }
  ProbeState* idle = nullptr;
};

// Left and right are both at 3² + 4² = 25, far at 81. Far is listed first so that a nearer target
// has to replace it; at equal distance the first one found stays.
TEST_F(ServicesTest, TheNearestTargetKeepsTheEarlierOfTwoAtOneDistance) {
  SceneObject& left = MakeTarget("Left", {-3, 0, 4});
  SceneObject& right = MakeTarget("Right", {3, 0, 4});
  SceneObject& far = MakeTarget("Far", {0, 0, 9});
  float sq = 0;
  EXPECT_EQ(fsm->GetClosestPlayer(Targets({&far, &left, &right}), &sq), &left.GetTransform());
  EXPECT_FLOAT_EQ(sq, 25);
  EXPECT_EQ(fsm->GetClosestPlayer({}, &sq), nullptr);
  // With no targets the distance comes back infinite, so it loses any comparison with a real one.
  EXPECT_TRUE(std::isinf(sq));
}

TEST_F(ServicesTest, TheNearestVisibleTargetTakesTheLaterOfTwoAtOneDistance) {
  SceneObject& left = MakeTarget("Left", {-3, 0, 4});
  SceneObject& right = MakeTarget("Right", {3, 0, 4});
  float sq = 0;
  // Ties go the other way here than in GetClosestPlayer: an equal distance replaces the target
  // found before. Swapping one search for the other can therefore change who is picked.
  EXPECT_EQ(fsm->GetClosestPlayerWithinSight(Targets({&left, &right}), &sq, false, nullptr), &right.GetTransform());
  EXPECT_FLOAT_EQ(sq, 25);
}

// The two aside cases bracket the edge of the view. At x = 10, z = 0.2 lies about 89 degrees off
// the forward direction and z = -0.2 about 91, so the view reaches 90 degrees to each side.
struct SightCase {
  const char* name;
  Vector3 at;
  bool seen;
};
class SightTest : public ServicesTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightTest, RangeAndFieldOfViewDecide) {
  SceneObject& target = MakeTarget("Target", GetParam().at);
  EXPECT_EQ(fsm->GetClosestPlayerWithinSight(Targets({&target})) != nullptr, GetParam().seen);
}
INSTANTIATE_TEST_SUITE_P(Sight, SightTest,
                         ::testing::Values(SightCase{"Ahead", {0, 0, 10}, true},
                                           SightCase{"JustInFront", {10, 0, 0.2f}, true},
                                           SightCase{"StraightBehind", {0, 0, -10}, false},
                                           SightCase{"JustBehindAside", {10, 0, -0.2f}, false},
                                           SightCase{"OutOfRange", {0, 0, 50}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, TheSightFalloffMissesTargetsTowardTheEdgeOfTheView) {
  SceneObject& ahead = MakeTarget("Ahead", {0, 0, 10});
  // Ten metres out at 60 degrees, which is roughly (8.66, 0, 5).
  SceneObject& aside = MakeTarget("Aside", {10 * std::sin(60 * Deg2Rad), 0, 10 * std::cos(60 * Deg2Rad)});
  int seenAhead = 0, seenAside = 0, seenWithoutFalloff = 0;
  for (int i = 0; i < 300; ++i) {
    seenAhead += fsm->GetClosestPlayerWithinSight(Targets({&ahead}), true, nullptr) != nullptr;
    seenAside += fsm->GetClosestPlayerWithinSight(Targets({&aside}), true, nullptr) != nullptr;
    seenWithoutFalloff += fsm->GetClosestPlayerWithinSight(Targets({&aside}), false, nullptr) != nullptr;
  }
  EXPECT_EQ(seenAhead, 300);
  // The chance falls evenly with the angle: 1 - 60 / 90 = 1/3, or about 100 of 300 looks. The
  // standard deviation is about 8, so the bounds of 70 and 130 leave more than three of them on
  // each side.
  EXPECT_GT(seenAside, 70) << "seen about a third of the time at 60 of 90 degrees";
  EXPECT_LT(seenAside, 130);
  EXPECT_EQ(seenWithoutFalloff, 300);
  // The agent's own switch wins over the argument: falloff is asked for but not applied.
  fsm->useSightFalloff = false;
  EXPECT_NE(fsm->GetClosestPlayerWithinSight(Targets({&aside}), true, nullptr), nullptr);
}

TEST_F(ServicesTest, TheEyeIsTheSightTransformOrAnOverride) {
  ASSERT_TRUE(fsm->sightTransform);
  EXPECT_EQ(fsm->sightTransform->Owner().name, "Sight Transform");
  EXPECT_EQ(fsm->sightTransform->Parent(), fsm->thisTFM);
  EXPECT_EQ(fsm->GetSightPosition(nullptr), Vector3(0, 1.5f, 0));
  SceneObject& head = world.CreateObject("Head");
  head.GetTransform().SetPosition({0, 2, 0});
  // A yaw of 90 degrees points the head along +x, which sets it apart from the body's +z.
  head.GetTransform().SetEulerAngles({0, 90, 0});
  EXPECT_EQ(fsm->GetSightPosition(&head.GetTransform()), Vector3(0, 2, 0));
  EXPECT_NEAR(fsm->GetSightDirection(&head.GetTransform()).x, 1, 1e-5);
  EXPECT_NEAR(fsm->GetSightDirection(nullptr).z, 1, 1e-5);
  // Looking through the head, the target ahead of the body is aside.
  SceneObject& ahead = MakeTarget("Ahead", {0, 0, 10});
  EXPECT_EQ(fsm->GetClosestPlayerWithinSight(Targets({&ahead}), false, &head.GetTransform()), nullptr);
}

TEST_F(AgentTest, ASuppliedSightTransformIsKept) {
  SceneObject& head = world.CreateObject("Head", &enemy.GetTransform());
  head.GetTransform().SetLocalPosition({0, 1.8f, 0.2f});
  // Must be set before Begin, or the agent would create its own sight transform, the one looked
  // for by name below.
  fsm->useSightTransform = true;
  fsm->sightTransform = &head.GetTransform();
  Begin(&AddState("Idle"));
  EXPECT_EQ(fsm->sightTransform.Get(), &head.GetTransform());
  EXPECT_EQ(world.Find("Sight Transform"), nullptr);
  EXPECT_TRUE(fsm->useSightTransform);
}

TEST_F(ServicesTest, TheTurnMovesAtTheRotationSpeedOrSnapsWhenItIsZero) {
  SceneObject& target = MakeTarget("Target", {10, 5, 0});  // to the right and above
  // This call stores the target and speed without turning. The call with no arguments does the
  // turn, which is why the yaw below is one frame's worth, 90 * 0.02 = 1.8.
  fsm->RotateAgent(&target.GetTransform(), 90);
  fsm->RotateAgent();
  EXPECT_NEAR(Yaw(), 90 * frame, 1e-3) << "1.8 degrees in one frame";
  EXPECT_NEAR(fsm->thisTFM->EulerAngles().x, 0, 1e-3) << "only in the horizontal plane";
  fsm->RotateAgent(&target.GetTransform(), 0);
  fsm->RotateAgent();
  EXPECT_NEAR(Yaw(), 90, 1e-3);
}

TEST_F(ServicesTest, StatesThatAskForItTurnTheAgentEveryTick) {
  SceneObject& target = MakeTarget("Target", {0, 0, 10});
  // Speed 0 makes each turn a snap, so one tick is enough to face the target fully.
  fsm->RotateAgent(&target.GetTransform(), 0);
  idle->rotates = true;
  // Moved after it was handed over, so the agent must read the target's position at each tick
  // instead of keeping the first one.
  target.GetTransform().SetPosition({-10, 0, 0});
  Frames(1);
  EXPECT_NEAR(Yaw(), 270, 1e-3) << "it follows the target as it moves";
  idle->rotates = false;
  target.GetTransform().SetPosition({10, 0, 0});
  Frames(1);
  EXPECT_NEAR(Yaw(), 270, 1e-3);
}

TEST_F(ServicesTest, MovingTowardAnObjectRemembersItAsTheTurnTarget) {
  SceneObject& target = MakeTarget("Target", {4, 0, 4});
  std::vector<Vector3> told;
  fsm->externalMove.Add([&](Vector3 p, float speed, float turn) {
    told.push_back(p);
    EXPECT_FLOAT_EQ(speed, 2);
    EXPECT_FLOAT_EQ(turn, 180);
  });
  fsm->MoveAgent(&target.GetTransform(), 2, 180);
  EXPECT_EQ(fsm->lastKnownTarget.Get(), &target.GetTransform());
  EXPECT_EQ(fsm->currentDestination, Vector3(4, 0, 4));
  EXPECT_EQ(fsm->targetRotationPoint, Vector3(4, 0, 4));
  EXPECT_FLOAT_EQ(fsm->rotationSpeed, 180);
  // The cast selects the overload that takes an object. Nothing is told for a null target, so
  // `told` ends with two entries, not three.
  fsm->MoveAgent(static_cast<Transform*>(nullptr), 2, 180);  // nothing to go to
  fsm->MoveAgent(Vector3(1, 0, 1), 2, 180);
  EXPECT_EQ(fsm->lastKnownTarget.Get(), &target.GetTransform()) << "a point leaves the turn target alone";
  EXPECT_EQ(told, (std::vector<Vector3>{{4, 0, 4}, {1, 0, 1}}));
}

TEST_F(AgentTest, MovingWhileTheNavigationAgentIsDisabledOnlyRemembersAndTells) {
  // Added before Begin so that the agent picks it up when it starts.
  auto* nav = enemy.AddComponent<NavAgent>();
  nav->SetEnabled(false);
  Begin(&AddState("Idle"));
  ASSERT_EQ(fsm->navMeshAgent.Get(), nav);
  int told = 0;
  fsm->externalMove.Add([&](Vector3, float, float) { told++; });
  Quaternion before = fsm->thisTFM->Rotation();
  fsm->MoveAgent(Vector3(5, 0, 5), 4, 360);
  EXPECT_EQ(fsm->currentDestination, Vector3(5, 0, 5));
  EXPECT_EQ(fsm->targetRotationPoint, Vector3(5, 0, 5));
  // 3.5 is the component's own starting speed; a move that got through would have replaced it with
  // 4.
  EXPECT_FLOAT_EQ(nav->speed, 3.5f) << "the navigation agent is left alone";
  EXPECT_EQ(fsm->thisTFM->Rotation(), before);
  EXPECT_EQ(told, 1);
}

TEST_F(ServicesTest, AStateWithoutASoundAddsNoSource) {
  fsm->PlayAudio();
  EXPECT_EQ(enemy.GetComponent<AudioSource>(), nullptr);
}

TEST_F(ServicesTest, TheStatesSoundPlaysOnAnAddedSourceWithItsSettings) {
  idle->audioClip = AudioClip::Tone("growl", 220, 1);
  idle->audioVolume = 0.5f;
  idle->audioPitch = 1.2f;
  idle->audioPitchRandomness = 0.1f;
  idle->loopAudio = true;
  // The pitch is drawn anew on each call from 1.2 - 0.1 to 1.2 + 0.1, so the range is tried twenty
  // times. The repeats also show that the same source is reused.
  for (int i = 0; i < 20; ++i) {
    fsm->PlayAudio();
    auto* source = enemy.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, idle->audioClip);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    EXPECT_GE(source->pitch, 1.1f);
    EXPECT_LE(source->pitch, 1.3f);
    EXPECT_TRUE(source->IsPlaying());
  }
  EXPECT_EQ(enemy.GetComponents<AudioSource>().size(), 1u) << "the source is added once";
}

class AnimationRequestTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    record = enemy.AddComponent<AIAnimationState>();
    record->name = "walk";
  }
  AIAnimationState* record = nullptr;
};

// Receives animation messages.
class RequestCatcher : public Behaviour {
 public:
  std::vector<std::string> got;
  // Writes "none" for an empty record, so a message sent without one would leave a trace in `got`.
  void Catch(Ref<AIAnimationState> s) { got.push_back(s ? s->name : "none"); }
};
// Messages find their receiver by name, so the method has to be registered under the name the
// tests use.
SG_COMPONENT(RequestCatcher, Behaviour) { t.Method("Catch", &RequestCatcher::Catch); }

TEST_F(AnimationRequestTest, SubscribersGetTheRequestAndTheMessageIsNotSent) {
  auto* catcher = world.CreateObject("Body").AddComponent<RequestCatcher>();
  // The message is fully set up, so an empty `got` shows that having a subscriber suppresses it.
  // Subscribers are told of an empty request too, unlike the message receiver in the next test.
  fsm->animationCallbackComponent = catcher;
  fsm->animationCallbackMethodName = "Catch";
  std::vector<AIAnimationState*> heard;
  fsm->onPlayAnimation.Add([&](AIAnimationState* s) { heard.push_back(s); });
  fsm->PlayAnimation(record);
  fsm->PlayAnimation(nullptr);
  EXPECT_EQ(heard, (std::vector<AIAnimationState*>{record, nullptr}));
  EXPECT_TRUE(catcher->got.empty());
}

TEST_F(AnimationRequestTest, WithoutSubscribersTheMessageCarriesTheRecord) {
  auto* catcher = world.CreateObject("Body").AddComponent<RequestCatcher>();
  fsm->animationCallbackComponent = catcher;
  fsm->PlayAnimation(record);
  EXPECT_TRUE(catcher->got.empty()) << "no method name, no message";
  fsm->animationCallbackMethodName = "Catch";
  // A name is now set, but an empty record still sends nothing; the list below holds just the one
  // "walk".
  fsm->PlayAnimation(nullptr);
  fsm->PlayAnimation(record);
  EXPECT_EQ(catcher->got, (std::vector<std::string>{"walk"}));
  fsm->animationCallbackMethodName = "Nobody";
  fsm->PlayAnimation(record);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "message \"Nobody\" to \"Body\" has no receiver"));
}

TEST_F(AnimationRequestTest, RecordsAreFoundByNameThroughTheCache) {
  AIAnimationStates& records = *fsm->animationStates;
  auto* run = enemy.AddComponent<AIAnimationState>();
  run->name = "run";
  // The empty entry comes first, so the search has to step over it to reach the others.
  records.states = {nullptr, record, run};
  EXPECT_EQ(records.GetStateWithName("run"), run);
  EXPECT_EQ(records.GetStateWithName("fly"), nullptr);
  // `run` is still alive, so the cached answer stands although the list no longer holds it. Code
  // that edits the list can't rely on a removed record being forgotten.
  records.states = {record};  // the list changed; the name was cached
  EXPECT_EQ(records.GetStateWithName("run"), run);
  world.Destroy(run);
  // Destruction takes effect during the frame. After it the cached entry is dead and the list has
  // no "run" to fall back on, so the answer is null.
  Frames(1);
  EXPECT_EQ(records.GetStateWithName("run"), nullptr) << "a destroyed record is not answered";
}

}  // namespace
}  // namespace sg::test
