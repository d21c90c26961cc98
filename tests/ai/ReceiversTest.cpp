/*
 * Tests how animation requests and move orders reach the animation components: a clip receiver on
 * a ClipPlayer, a receiver on an Animator, and a path script that drives an Animator from a
 * navigation path. Clips and the controller are made in memory, so no asset files are read. Each
 * fixture builds the body with its player or animator first and adds the receiver or script last,
 * then the tests call it directly. Most checks read the result right after the call, and only
 * fades and smoothed values need frames.
 */
#include <cmath>

#include "AgentFixture.h"
#include "ai/core/BlendgraphAnimation.h"
#include "ai/core/BlendgraphNavMeshPathScript.h"
#include "ai/core/CharacterAnimator.h"
#include "navigation/NavFixture.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/navigation/NavigationSystem.h"

namespace sg::test {
namespace {

// A one-second looping clip with a single key, for a bone named "arm". The fixtures create a child
// object of that name for it to move.
std::shared_ptr<AnimationClip> Clip(const std::string& name) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = 1;
  clip->wrapMode = WrapMode::Loop;
  clip->Bone("arm").position.Add(0, {0, 0, 0});
  return clip;
}

// Three states and no transitions, so a change of state can only come from a call made by the
// receiver or the test. The loader makes a clip for whatever name it is given, so loading a clip
// cannot be what fails.
std::shared_ptr<AnimatorController> Controller() {
  nlohmann::json j = nlohmann::json::parse(R"({"parameters": {"Speed": 0, "Direction": 0},
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"},
                                           {"name": "Run", "clip": "run"}]}]})");
  std::string error;
  auto controller = AnimatorController::FromJson(
      j, "guard", [](const std::string& name, std::string*) { return Clip(name); }, &error);
  EXPECT_TRUE(controller) << error;
  return controller;
}

class ReceiverTest : public ::testing::Test {
 protected:
  // Adds a new record on each call, even for a name used before. A test that needs the same record
  // twice must keep the reference.
  AIAnimationState& Record(const std::string& name) {
    auto* r = body.AddComponent<AIAnimationState>();
    r->name = name;
    return *r;
  }
  World world;
  SceneObject& body = world.CreateObject("Guard");
};

// No frame is stepped here: the search for a player and its warning both happen while the receiver
// is being added.
TEST_F(ReceiverTest, WithoutAClipPlayerTheClipReceiverWarnsAndIgnoresRequests) {
  auto* receiver = body.AddComponent<CharacterAnimator>();
  EXPECT_FALSE(receiver->hasAnimationComponent);
  EXPECT_TRUE(
      world.log.Contains(LogLevel::Warning, "No animation component found for the 'Guard' object or child objects"));
  receiver->OnAnimationState(&Record("walk"));  // nothing to play on
}

TEST_F(ReceiverTest, TheClipReceiverCrossFadesToTheRecordsClip) {
  SceneObject& model = world.CreateObject("Model", &body.GetTransform());
  world.CreateObject("arm", &model.GetTransform());
  // The player sits on a child and must exist before the receiver is added, because the receiver
  // looks for it at that moment.
  auto* player = model.AddComponent<ClipPlayer>();
  player->AddClip(Clip("idle"), "idle");
  player->AddClip(Clip("walk"), "walk");
  auto* receiver = body.AddComponent<CharacterAnimator>();
  ASSERT_EQ(receiver->anim.Get(), player);
  AIAnimationState& walk = Record("walk");
  walk.animationWrapMode = WrapMode::ClampForever;
  walk.speed = 2;
  receiver->OnAnimationState(&walk);
  EXPECT_EQ(player->State("walk")->wrapMode, WrapMode::ClampForever);
  EXPECT_FLOAT_EQ(player->State("walk")->speed, 2);
  // Ten steps of 0.02 s make 0.2 s, two thirds of the way through the fade, so the weight should
  // be about 0.667.
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_NEAR(player->State("walk")->weight, 0.2f / 0.3f, 1e-3) << "a 0.3 s fade";

  // An unknown clip name only logs a warning, and the null request after it must simply be
  // survived.
  receiver->OnAnimationState(&Record("fly"));
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "The animation state \"fly\" couldn't be found."));
  receiver->OnAnimationState(nullptr);
}

// Puts the bone, the animator and its controller in place before adding the receiver, so that each
// test starts with a complete setup in the Idle state.
class AnimatorReceiverTest : public ReceiverTest {
 protected:
  AnimatorReceiverTest() {
    world.CreateObject("arm", &body.GetTransform());
    animator = body.AddComponent<Animator>();
    animator->controller = Controller();
    receiver = body.AddComponent<BlendgraphAnimation>();
  }
  bool Playing(const char* state) { return animator->GetCurrentStateInfo(0).IsName(state); }
  Animator* animator = nullptr;
  BlendgraphAnimation* receiver = nullptr;
};

TEST_F(AnimatorReceiverTest, ARecordThatFadesInIsCrossFadedToOnceOnly) {
  AIAnimationState& walk = Record("Walk");
  walk.crossFadeIn = true;
  // A fade of zero length takes effect at once, so the state can be checked without stepping the
  // world.
  walk.transitionTime = 0;
  receiver->OnAnimationState(&walk);
  EXPECT_TRUE(Playing("Walk"));
  // Moves the animator away without telling the receiver. If the repeated record were faded to
  // again, Walk would come back and the next check would fail.
  animator->CrossFade("Run", 0);
  receiver->OnAnimationState(&walk);
  EXPECT_TRUE(Playing("Run")) << "the same record again does nothing";
  EXPECT_EQ(receiver->prevAnim.Get(), &walk);
}

TEST_F(AnimatorReceiverTest, WithoutAFadeOnEitherSideTheStateStays) {
  AIAnimationState& walk = Record("Walk");
  AIAnimationState& run = Record("Run");
  receiver->OnAnimationState(&walk);
  EXPECT_TRUE(Playing("Idle"));
  EXPECT_EQ(receiver->prevAnim.Get(), &walk) << "remembered all the same";
  // Run does not ask to fade in, so the fade below can only come from this flag on the record
  // before it. That is why the receiver has to remember Walk even though it never played it.
  walk.crossFadeOut = true;
  // With half a second of fade and no frame stepped, the animator is still between the two states
  // when it is checked.
  run.transitionTime = 0.5f;
  receiver->OnAnimationState(&run);
  EXPECT_TRUE(animator->IsInTransition(0)) << "the last record fades out";
  EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Run"));
  receiver->OnAnimationState(nullptr);
  EXPECT_EQ(receiver->prevAnim.Get(), &run) << "an empty request changes nothing";
}

// An agent on a floor with an animated model below it, moved by its path script. The turn value
// smooths slowly (a smooth step of frame time × 5 per frame), so the tests give it seconds.
class PathScriptTest : public AgentTest {
 protected:
  // The floor reaches 20 m from the origin each way, which holds the goals 10 m away and leaves
  // (100, 100) off the mesh. The counting subscriber is added before the agent begins, so a count
  // that stays at zero shows that the script has displaced it.
  void SetUp() override {
    NavMeshSources floor;
    AddFloor(floor, 0, 0, 40, 40);
    std::string error;
    ASSERT_TRUE(world.System<NavigationSystem>().Bake(floor, {}, &error)) << error;
    SceneObject& model = world.CreateObject("Model", &enemy.GetTransform());
    world.CreateObject("arm", &model.GetTransform());
    animator = model.AddComponent<Animator>();
    animator->controller = Controller();
    script = enemy.AddComponent<BlendgraphNavMeshPathScript>();
    fsm->externalMove.Add([&](Vector3, float, float) { othersTold++; });
    Begin(&AddState("Idle"));
  }
  Animator* animator = nullptr;
  BlendgraphNavMeshPathScript* script = nullptr;
  int othersTold = 0;
};

// The path is read straight after the move request, with no frame between, so the request itself
// has to compute it.
TEST_F(PathScriptTest, ItBecomesTheOnlyMoveSubscriberAndFindsTheAnimator) {
  EXPECT_EQ(script->blendgraphAnimator.Get(), animator);
  EXPECT_EQ(script->blendgraphTransform.Get(), &animator->GetTransform());
  fsm->MoveAgent(Vector3(0, 0, 10), 2, 90);
  EXPECT_EQ(othersTold, 0);
  EXPECT_FLOAT_EQ(script->movementSpeed, 2);
  EXPECT_FLOAT_EQ(script->rotationSpeed, 90);
  EXPECT_EQ(script->navMeshPath.status, NavMeshPathStatus::PathComplete);
}

TEST_F(PathScriptTest, WithTheNextCornerStraightAheadItStopsTurningAndGoesFullSpeed) {
  // Starts away from zero, so that the check below shows a real return to zero and not an
  // untouched default.
  script->h = 0.5f;
  fsm->MoveAgent(Vector3(0, 0, 10), 2, 90);
  Frames(300);
  EXPECT_NEAR(script->h, 0, 1e-2);
  EXPECT_NEAR(script->v, 1, 1e-2);
  EXPECT_EQ(script->curPoint, 1);
  EXPECT_NEAR(animator->GetFloat("Speed"), 2, 1e-2);
  EXPECT_NEAR(animator->GetFloat("Direction"), 0, 0.1);
}

// The corner is still to the side after 300 frames, so the values settle at the turn instead of
// passing through it. The second request mirrors the goal and must flip the sign.
TEST_F(PathScriptTest, ACornerToTheSideTurnsAndSlowsDown) {
  fsm->MoveAgent(Vector3(10, 0, 0), 2, 90);
  Frames(300);
  EXPECT_GT(script->h, 0.9f) << "to the right";
  EXPECT_LT(script->v, 0.3f);
  EXPECT_GT(animator->GetFloat("Direction"), 80);
  fsm->MoveAgent(Vector3(-10, 0, 0), 2, 90);
  Frames(300);
  EXPECT_LT(script->h, -0.9f);
}

TEST_F(PathScriptTest, WithoutAPathThereIsNothingToTurnToward) {
  script->h = 0.8f;
  fsm->MoveAgent(Vector3(100, 0, 100), 2, 90);  // off the mesh: no path
  EXPECT_TRUE(script->navMeshPath.corners.empty());
  // Asking for the offset comes before reading curPoint: with no corners the offset is zero and
  // the index is -1.
  EXPECT_EQ(script->GetCharacterOffsetVector(), Vec3::zero);
  EXPECT_EQ(script->curPoint, -1);
  Frames(300);
  EXPECT_NEAR(script->h, 0, 1e-2);
}

// Forward movement starts somewhere between 2.9 and 3.1 m ahead. The turn value is the sideways
// share of the offset: for (3, 0, 4) the length is 5, so 3 / 5 = 0.6.
TEST_F(PathScriptTest, TheUnusedTestsReadTheOffset) {
  EXPECT_TRUE(script->ShouldMoveForward({0, 0, 3.1f}));
  EXPECT_FALSE(script->ShouldMoveForward({0, 0, 2.9f}));
  EXPECT_FALSE(script->ShouldTurn({0, 0, 5}));
  EXPECT_TRUE(script->ShouldTurn({1, 0, 5}));
  EXPECT_NEAR(script->GetTurnValue({3, 0, 4}), 0.6f, 1e-5);
}

}  // namespace
}  // namespace sg::test
