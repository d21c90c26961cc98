/*
 * Runs an animator over a small controller written to disk and checks its states, fades, blending
 * and layers through the x position of one bone. The fixture writes the clips first and the
 * controller after them, then loads it onto a guard. Each test steps the world in frames of 0.25
 * s, so state times and bone positions can be worked out by hand. The parameterized tests at the
 * end load faulty controllers and look only at the error text.
 */
#include "AnimationFixture.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"

namespace sg::test {
namespace {

// idle: arm x runs 0 to 1 over 1 s (Loop); attack: 0 to 2 over 2 s; walk and run hold x = 1
// and x = 3; wave holds x = 10 on a half-weight upper layer.
const char* kController = R"({
  "parameters": {"Speed": 0},
  "layers": [
    {"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Attack", "clip": "clips/g/attack"},
      {"name": "Idle", "clip": "clips/g/idle"},
      {"name": "Move", "blend": "Speed", "motions": [{"clip": "clips/g/walk", "threshold": 1},
                                                     {"clip": "clips/g/run", "threshold": 3}]}]},
    {"name": "Upper", "weight": 0.5, "states": [
      {"name": "Rest", "clip": "clips/g/still"},
      {"name": "Wave", "clip": "clips/g/wave"}]}]})";

// Clips are bound by bone name, so the guard's children must be called "arm" and "hand" like the
// bones in the JSON.
class AnimatorTest : public WorldTest {
 protected:
  AnimatorTest() {
    Write("clips/g/idle.json",
          R"({"length": 1, "wrapMode": "Loop", "bones": {"arm": {"position": [[0, 0,0,0], [1, 1,0,0]]}}})");
    Write("clips/g/attack.json", R"({"length": 2, "bones": {"arm": {"position": [[0, 0,0,0], [2, 2,0,0]]}}})");
    Write("clips/g/walk.json", R"({"length": 1, "wrapMode": "Loop", "bones": {"arm": {"position": [[0, 1,0,0]]}}})");
    Write("clips/g/run.json", R"({"length": 0.5, "wrapMode": "Loop", "bones": {"arm": {"position": [[0, 3,0,0]]}}})");
    Write("clips/g/wave.json", R"({"length": 1, "wrapMode": "Loop", "bones": {"arm": {"position": [[0, 10,0,0]]}}})");
    // Moves only "hand", so while the upper layer rests in this clip the base layer alone decides
    // where the arm is. Without that, the expected arm positions in most tests would be mixed with
    // a second pose.
    Write("clips/g/still.json", R"({"length": 1, "bones": {"hand": {"rotation": [[0, 0,0,0]]}}})");
    Write("controllers/guard.json", kController);
    SceneObject& guard = world.CreateObject("Guard");
    arm = &world.CreateObject("arm", &guard.GetTransform()).GetTransform();
    world.CreateObject("hand", arm);
    animator = guard.AddComponent<Animator>();
    std::string error;
    // The clip files must exist by now: loading a controller fails if a clip it names cannot be
    // read.
    animator->controller = world.System<AnimationLibrary>().LoadController("controllers/guard", &error);
    EXPECT_TRUE(animator->controller) << error;
  }

  float ArmX() const { return arm->LocalPosition().x; }

  Transform* arm;
  Animator* animator;
};

TEST_F(AnimatorTest, LayersStartInTheirDefaultStatesAndCountPasses) {
  // Read before any frame has run, so the default states are in place as soon as the controller is
  // assigned.
  AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
  EXPECT_EQ(info.nameHash, Animator::StringToHash("Idle"));
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Rest"));  // the first state without a default
  // 6 frames of 0.25 s make 1.5 s on a 1 s looping clip. The normalized time keeps the whole pass
  // and reads 1.5, while the pose uses only the fraction, so the arm is at 0.5.
  Frames(6, 0.25f);
  info = animator->GetCurrentStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 1.5f);
  EXPECT_EQ(info.length, 1.0f);
  EXPECT_FLOAT_EQ(ArmX(), 0.5f);
  // The reflected field gives one state name per layer, in layer order.
  EXPECT_EQ(animator->Type().FindField("currentStates")->get(*animator),
            Value(ValueList{Value("Idle"), Value("Rest")}));
}

TEST_F(AnimatorTest, CrossFadeLastsAFractionOfTheTargetStatesLength) {
  Frames(1, 0.25f);
  // The second argument is a share of Attack's 2 s, not seconds, so this fade lasts 0.5 s.
  animator->CrossFade("Attack", 0.25f);  // 0.25 of 2 s
  Frames(1, 0.25f);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
  AnimatorStateInfo next = animator->GetNextStateInfo(0);
  EXPECT_TRUE(next.IsName("Attack"));
  EXPECT_FLOAT_EQ(next.normalizedTime, 0.125f);
  // Halfway through the fade, Idle is at 0.5 s with x = 0.5 and Attack at 0.25 s with x = 0.25.
  // Each counts half, which gives 0.375.
  EXPECT_FLOAT_EQ(ArmX(), 0.5f * 0.5f + 0.5f * 0.25f);

  animator->CrossFade("Attack", 0.25f);  // already fading in: no restart
  Frames(1, 0.25f);
  // The second 0.25 s completes the 0.5 s fade. Had the repeated call restarted it, the transition
  // would still be running and Attack would not stand at 0.5 s of its 2 s.
  EXPECT_FALSE(animator->IsInTransition(0));
  AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Attack"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
  EXPECT_EQ(animator->GetNextStateInfo(0).nameHash, 0);
  EXPECT_FLOAT_EQ(ArmX(), 0.5f);

  Frames(8, 0.25f);  // a clip that does not loop holds its end while the state's time runs on
  // Attack stood at 0.5 s, and 2 s more make 2.5 s, which is 1.25 of its length.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 1.25f);
  EXPECT_FLOAT_EQ(ArmX(), 2.0f);
}

TEST_F(AnimatorTest, AFadeThatInterruptsGoesOnFromTheStateFadingIn) {
  animator->CrossFade("Attack", 0.5f);
  Frames(1, 0.25f);
  animator->CrossFade("Move", 0.5f);
  // The fade to Attack was only a quarter done, 0.25 s of 1 s, yet Attack becomes the current
  // state at once and Idle is dropped. No frame runs between the calls, so the change happens
  // inside CrossFade.
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Attack"));
  EXPECT_TRUE(animator->GetNextStateInfo(0).IsName("Move"));
  // A fade of zero length also ends the running transition and starts the target from time 0.
  animator->CrossFade("Idle", 0.0f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
  EXPECT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, ABlendStateSharesItsClipsAlongTheParameter) {
  animator->CrossFade("Move", 0.0f);
  // Between the thresholds 1 and 3 both pose and length are mixed by the same shares. Speed 2.5
  // gives walk 0.25 and run 0.75, so x = 0.25 * 1 + 0.75 * 3 = 2.5 and length = 0.25 * 1 + 0.75 *
  // 0.5 = 0.625. Outside the thresholds the nearest clip plays alone.
  struct {
    float speed, armX, length;
  } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 0.75f}, {2.5f, 2.5f, 0.625f}, {3, 3, 0.5f}, {9, 3, 0.5f}};
  for (auto c : cases) {
    animator->SetFloat("Speed", c.speed);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(ArmX(), c.armX) << "Speed " << c.speed;
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).length, c.length) << "Speed " << c.speed;
    EXPECT_EQ(animator->GetFloat("Speed"), c.speed);
  }
}

TEST_F(AnimatorTest, AHigherLayerTakesItsWeightFirst) {
  animator->CrossFade("Move", 0.0f);
  animator->CrossFade("Wave", 0.0f);  // found in the upper layer
  Frames(1, 0.25f);
  // Wave takes its layer's 0.5 at x = 10; the remaining half goes to Move, which at Speed 0 is
  // pure walk at x = 1. The sum is 5.5.
  EXPECT_FLOAT_EQ(ArmX(), 0.5f * 10 + 0.5f * 1);
}

TEST_F(AnimatorTest, HashesAreFnv1a) {
  // Both constants lie above the largest signed 32-bit value, so the casts are needed to compare
  // them with the int that the hash returns.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(0x811c9dc5u));
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
  EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
  EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Move")));
  EXPECT_FALSE(animator->HasState(1, Animator::StringToHash("Move")));
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
  Frames(1, 0.25f);
  // Each pass makes six bad calls but can name only five distinct problems, since SetFloat and
  // GetFloat share the "Direction" message. Twelve calls must therefore leave exactly five
  // warnings.
  for (int twice = 0; twice < 2; ++twice) {
    animator->CrossFade("Jump", 0.1f);
    animator->CrossFade("Idle", 0.1f, 5);
    animator->CrossFade("Move", 0.1f, 1);
    animator->SetFloat("Direction", 1.0f);
    EXPECT_EQ(animator->GetFloat("Direction"), 0.0f);
    EXPECT_EQ(animator->GetCurrentStateInfo(7).nameHash, 0);
  }
  for (const char* what :
       {"no state \"Jump\"", "no layer 5", "no state \"Move\" in layer 1", "no parameter \"Direction\"", "no layer 7"})
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, std::string("\"Guard\": the animator has ") + what)) << what;
  EXPECT_EQ(world.log.Count(LogLevel::Warning), 5);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, WithoutAControllerNothingMoves) {
  animator->controller = nullptr;
  // A position that no clip writes, so a single written pose would show.
  arm->SetLocalPosition({7, 0, 0});
  Frames(2, 0.25f);
  EXPECT_EQ(ArmX(), 7.0f);
  EXPECT_EQ(animator->LayerCount(), 0);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).nameHash, 0);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "the animator has no controller"));
}

// One faulty controller: its JSON, the path inside it that the error must name, and a piece of the
// reason.
struct BrokenController {
  const char* text;
  const char* path;
  const char* what;
};

// Builds on AnimatorTest so that the walk and run clips exist and a case fails for its own fault,
// not for a missing clip.
class BrokenControllerTest : public AnimatorTest, public ::testing::WithParamInterface<BrokenController> {};

TEST_P(BrokenControllerTest, IsRefusedWithPathAndReason) {
  Write("controllers/bad.json", GetParam().text);
  std::string error;
  EXPECT_FALSE(world.System<AnimationLibrary>().LoadController("controllers/bad", &error));
  EXPECT_NE(error.find("controllers/bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().what), std::string::npos) << error;
}

// The two huge numbers fail at different stages: 1e39 fits a double but not a float, while 1e400
// overflows even a double and is reported as a number overflow. That last case also has an empty
// layer list, yet the error must name the parameter.
INSTANTIATE_TEST_SUITE_P(
    Animator, BrokenControllerTest,
    ::testing::Values(
        BrokenController{R"({"layers": []})", "/layers", "expected a list of layers"},
        BrokenController{R"({"layers": [{"states": [{"name": "A", "clip": "clips/g/none"}]}]})",
                         "/layers/0/states/0/clip", "cannot be read"},
        BrokenController{R"({"layers": [{"states": [{"name": "A", "blend": "Speed", "motions": []}]}]})",
                         "/layers/0/states/0/blend", "no parameter \"Speed\""},
        BrokenController{R"({"parameters": {"S": 0}, "layers": [{"states": [{"name": "A", "blend": "S", "motions": [
                           {"clip": "clips/g/walk", "threshold": 2}, {"clip": "clips/g/run", "threshold": 1}]}]}]})",
                         "/layers/0/states/0/motions/1/threshold", "increase"},
        BrokenController{R"({"layers": [{"defaultState": "B", "states": [{"name": "A", "clip": "clips/g/walk"}]}]})",
                         "/layers/0/defaultState", "expected the name of a state"},
        BrokenController{
            R"({"layers": [{"states": [{"name": "A", "clip": "clips/g/walk"}, {"name": "A", "clip": "clips/g/run"}]}]})",
            "/layers/0/states/1/name", "named twice"},
        BrokenController{R"({"layers": [{"states": [{"name": "A", "clip": "clips/g/walk", "loop": true}]}]})",
                         "/layers/0/states/0/loop", "unknown key"},
        BrokenController{R"({"layers": [{"states": [{"name": "A", "clip": "clips/g/walk", "speed": 1e39}]}]})",
                         "/layers/0/states/0/speed", "within a float's range"},
        BrokenController{R"({"parameters": {"S": 1e400}, "layers": []})", "/parameters/S", "number overflow"},
        BrokenController{R"({"layers": [{"states": [{"name": "A", "clip": "clips/g/walk", "clip": "clips/g/run"}]}]})",
                         "/layers/0/states/0/clip", "written twice"}));

}  // namespace
}  // namespace sg::test
