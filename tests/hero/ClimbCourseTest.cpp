// Every kind of hold on the sandbox's climbing course, driven through the HUD as a player would:
// from the pull button to the hold, a move along it and the way off it, with the climb states
// and events in order and the clips that play.
#include <gtest/gtest.h>

#include "game/hud/guiskript.h"
#include "hero/ClimbFixture.h"
#include "hero/HeroAnim.h"
#include "hero/HeroCamera.h"
#include "hero/HeroClimb.h"
#include "hero/HeroMotor.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

namespace sg::test {
namespace {

using State = HeroClimb::ClimbState;
using AnimState = HeroAnim::ClimbState;

class ClimbCourseTest : public ::testing::Test {
 protected:
  static constexpr float frameTime = 0.02f;

  ClimbCourseTest() : world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false}) {
    world.input.SetScreenSize(1280, 720);
    std::string error;
    EXPECT_TRUE(world.LoadSceneNow("sandbox", &error)) << error;
    hero = world.FindByPath("Hero");
    climb = hero->GetComponent<HeroClimb>();
    anim = hero->GetComponent<HeroAnim>();
    motor = hero->GetComponent<HeroMotor>();
    player = hero->GetComponent<ClipPlayer>();
    hud = world.FindByPath("HUD")->GetComponent<guiskript>();
    watch.Attach(*climb);
  }

  // Puts the hero on the ground at `at` facing +z and lets it settle.
  void StandAt(const Vector3& at, float yaw = 0) {
    hero->GetTransform().SetPosition(at);
    hero->GetTransform().SetRotation(Euler(0, yaw, 0));
    for (int i = 0; i < 40; ++i) Frames(1);
    ASSERT_TRUE(motor->grounded);
    ASSERT_EQ(anim->mainState, HeroAnim::MainState::Normal);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world.Step(frameTime);
      watch.Note(climb->climbState);
      if (!player->Playing().empty()) clips.push_back(player->Playing().front());
    }
  }
  // Runs until `done` holds, at most `seconds`; false when it never did.
  bool Until(const std::function<bool()>& done, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds / frameTime); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  bool UntilState(State s, float seconds = 10) {
    return Until([&] { return climb->climbState == s; }, seconds);
  }
  // One press of the pull button, one frame long.
  void Pull() {
    hud->pull();
    Frames(1);
    hud->pull2();
  }
  Vector3 InHold() const { return climb->curT->InverseTransformPoint(hero->GetTransform().Position()); }
  Vector3 Position() const { return hero->GetTransform().Position(); }
  // Settled on the hold: offsetToWall in front of it, heightOffsetToEdge under it.
  void ExpectHanging(const char* where) {
    ASSERT_TRUE(climb->curT) << where;
    for (int i = 0; i < 50 && !(std::abs(std::abs(InHold().z) - climb->offsetToWall) < 0.006f &&
                                std::abs(std::abs(InHold().y) - climb->heightOffsetToEdge) < 0.006f);
         ++i)
      Frames(1);
    EXPECT_NEAR(InHold().z, -climb->offsetToWall, 0.006f) << where;
    EXPECT_NEAR(InHold().y, -climb->heightOffsetToEdge, 0.006f) << where;
  }
  bool Played(const std::string& prefix) const {
    for (const std::string& c : clips)
      if (c.rfind(prefix, 0) == 0) return true;
    return false;
  }
  // Let go and back on the ground: free of physics' grip again, upright.
  void ExpectReleasedOnGround(float groundHeight) {
    ASSERT_TRUE(Until([&] { return motor->grounded && !climb->isClimbing && anim->climbState == AnimState::None; }));
    Frames(30);
    EXPECT_FALSE(hero->GetComponent<RigidBody>()->IsKinematic());
    EXPECT_TRUE(motor->canMove);
    EXPECT_NEAR(Position().y, groundHeight, 0.05f);
    EXPECT_NEAR(hero->GetTransform().Up().y, 1, 1e-4f);
    EXPECT_NE(anim->mainState, HeroAnim::MainState::Climbing);
  }

  World world;
  SceneObject* hero = nullptr;
  HeroClimb* climb = nullptr;
  HeroAnim* anim = nullptr;
  HeroMotor* motor = nullptr;
  ClipPlayer* player = nullptr;
  guiskript* hud = nullptr;
  ClimbWatch watch;
  std::vector<std::string> clips;  // the leading clip of every frame
};

TEST_F(ClimbCourseTest, LongEdgeHangShimmyAroundTheInnerCornerAndOffTheEnd) {
  StandAt({-14, 0, 17.6f});
  Pull();
  ASSERT_TRUE(UntilState(State::Edge));
  EXPECT_EQ(climb->curT->Owner().name, "climbObject");
  ExpectHanging("on the long edge");
  EXPECT_EQ(Join(watch.Distinct()), "WallJump Edge");
  EXPECT_EQ(anim->mainState, HeroAnim::MainState::Climbing);
  Frames(10);
  EXPECT_EQ(player->Playing().front(), "climb_hang");
  EXPECT_EQ(hero->GetComponent<HeroCamera>()->camState, HeroCamera::CameraState::ThirdPerson);

  Transform* longEdge = climb->curT.Get();
  hud->left();
  ASSERT_TRUE(UntilState(State::Corner, 12));
  EXPECT_TRUE(Played("climb_edge"));
  EXPECT_LT(player->State("climb_edge")->speed, 0);  // leftward: the shimmy clip runs backwards
  ASSERT_TRUE(UntilState(State::Edge));
  EXPECT_NE(climb->curT.Get(), longEdge);
  EXPECT_EQ(climb->lastT.Get(), longEdge);
  EXPECT_TRUE(Played("climb_corner"));
  // Around the inner corner the hero faces the wall that came toward it.
  EXPECT_LT(Angle(hero->GetTransform().Forward(), climb->curT->Forward()), 0.02f);
  ExpectHanging("round the inner corner");
  // On along the second edge to its end, where the hero hangs past it and lets go.
  ASSERT_TRUE(Until([&] { return !climb->isClimbing; }, 12));
  hud->left2();
  EXPECT_EQ(Join(watch.Distinct()), "WallJump Edge Corner Edge HangL None");
  EXPECT_EQ(Join(watch.StateNames()), "None WallJump Edge Corner Edge None");
  EXPECT_TRUE(Played("climb_hangL"));
  ExpectReleasedOnGround(0);
  // Upright with the yaw the hero had when the corner began.
  EXPECT_NEAR(Angle(hero->GetTransform().Forward(), {0, 0, 1}), 0, 0.1f);
}

// The clips put the hands where climbing holds the hero: on the edge, at the wall.
TEST_F(ClimbCourseTest, HangingTheHandsAreOnTheEdge) {
  StandAt({-14, 0, 17.6f});
  Pull();
  ASSERT_TRUE(UntilState(State::Edge));
  ExpectHanging("on the long edge");
  Frames(30);
  ASSERT_EQ(player->Playing().front(), "climb_hang");
  for (const char* hand :
       {"Hero/root/spine/spine2/upperarm_L/forearm_L/hand_L", "Hero/root/spine/spine2/upperarm_R/forearm_R/hand_R"}) {
    SceneObject* bone = world.FindByPath(hand);
    ASSERT_TRUE(bone) << hand;
    // The wrist, in the edge's own units: on the edge line, within a hand's size.
    Vector3 wrist = climb->curT->InverseTransformPoint(bone->GetTransform().Position());
    EXPECT_NEAR(wrist.y, 0, 0.1f) << hand;
    EXPECT_NEAR(wrist.z, 0, 0.1f) << hand;
  }
}

TEST_F(ClimbCourseTest, LongEdgeAroundTheOuterCornerThenDropped) {
  StandAt({-11, 0, 17.6f});
  Pull();
  ASSERT_TRUE(UntilState(State::Edge));
  hud->right();
  ASSERT_TRUE(UntilState(State::Corner, 12));
  ASSERT_TRUE(UntilState(State::Edge));
  hud->right2();
  EXPECT_NEAR(Angle(hero->GetTransform().Forward(), {-1, 0, 0}), 0, 0.02f);
  ExpectHanging("round the outer corner");
  EXPECT_GT(Position().x, -10.0f);  // outside the block's side
  EXPECT_GT(player->State("climb_corner")->speed, 0);
  hud->backward();
  Frames(1);
  hud->backward2();
  ExpectReleasedOnGround(0);
  EXPECT_EQ(Join(watch.Distinct()), "WallJump Edge Corner Edge None");
  EXPECT_EQ(Join(watch.StateNames()), "None WallJump Edge Corner Edge None");
}

TEST_F(ClimbCourseTest, OverhangHangThenAShortHopAndOverTheTop) {
  StandAt({-27, 0, 23.6f});
  Pull();
  ASSERT_TRUE(UntilState(State::Overhang));
  EXPECT_EQ(climb->curT->Owner().name, "climbObjectOh");
  float hangStart = world.time.GameTime();
  ASSERT_TRUE(UntilState(State::Edge));
  EXPECT_NEAR(world.time.GameTime() - hangStart, 2.2f, 0.03f);
  EXPECT_TRUE(Played("climb_overhang"));
  ExpectHanging("under the roof");

  hud->pull();  // held: reach up, confirm, then again on the top edge
  ASSERT_TRUE(UntilState(State::PreShort));
  EXPECT_FALSE(climb->sourceZvuku->IsPlaying());
  ASSERT_TRUE(UntilState(State::Climb));
  EXPECT_TRUE(climb->sourceZvuku->IsPlaying()) << "a climbing sound with the hop";
  ASSERT_TRUE(UntilState(State::Overhang));
  EXPECT_EQ(climb->curT->Owner().name, "climbObjectTopOh");
  EXPECT_TRUE(Played("climb_preShort"));
  EXPECT_TRUE(Played("climb_short"));
  EXPECT_TRUE(anim->isShort || anim->climbState == AnimState::Overhang);
  ASSERT_TRUE(UntilState(State::Top));
  EXPECT_TRUE(watch.Saw("PreOh"));
  ASSERT_TRUE(Until([&] { return !climb->isClimbing; }));
  hud->pull2();
  EXPECT_EQ(Join(watch.Distinct()), "WallJump Overhang Edge PreShort Short Overhang Edge PreOh Top None");
  EXPECT_EQ(Join(watch.StateNames()), "None WallJump Overhang Edge PreShort Climb Overhang Edge Prepare Top None");
  EXPECT_TRUE(Played("climb_preOh"));
  EXPECT_TRUE(Played("climb_lift"));
  ExpectReleasedOnGround(4.0f);    // on the roof
  EXPECT_GT(Position().z, 24.2f);  // past the edge
}

TEST_F(ClimbCourseTest, WallClimbedUpAndPulledOverTheTop) {
  StandAt({-14, 0, 37.6f});
  Pull();
  ASSERT_TRUE(UntilState(State::WallClimb));
  EXPECT_TRUE(climb->isWall);
  Frames(5);
  EXPECT_EQ(player->State("climb_wallclimb")->speed, 0);  // held still without input
  float still = Position().y;
  Frames(10);
  EXPECT_NEAR(Position().y, still, 1e-4f);
  EXPECT_NEAR(InHold().z, -climb->offsetToWall, 0.006f);

  hud->forward();
  ASSERT_TRUE(UntilState(State::Edge, 15));
  hud->forward2();
  EXPECT_EQ(player->State("climb_wallclimb")->speed, 1);
  ExpectHanging("at the top of the wall");
  hud->pull();
  ASSERT_TRUE(UntilState(State::Top));
  ASSERT_TRUE(Until([&] { return !climb->isClimbing; }));
  hud->pull2();
  EXPECT_EQ(Join(watch.Distinct()), "WallJump WallClimb Edge Prepare Top None");
  EXPECT_EQ(Join(watch.StateNames()), "None WallJump WallClimb Edge Prepare Top None");
  ExpectReleasedOnGround(6.0f);
  EXPECT_GT(Position().z, 38.2f);
}

TEST_F(ClimbCourseTest, ClimbAreaJumpedOntoThenUpToTheEdgeAboveAndOver) {
  StandAt({-27, 0, 37.6f});
  Pull();
  ASSERT_TRUE(UntilState(State::WallClimb));
  EXPECT_EQ(climb->curT->Owner().name, "climbArea");
  EXPECT_TRUE(Played("climb_wallclimb"));
  hud->forward();
  ASSERT_TRUE(UntilState(State::Edge, 15));
  hud->forward2();
  ExpectHanging("at the top of the patch");

  hud->pull();
  ASSERT_TRUE(UntilState(State::Prepare));
  EXPECT_EQ(climb->curT->Owner().name, "climbObjectTop");
  ASSERT_TRUE(UntilState(State::Climb));
  ASSERT_TRUE(UntilState(State::Edge));
  EXPECT_TRUE(Played("climb_prepare"));
  EXPECT_TRUE(Played("climb_"));
  ASSERT_TRUE(UntilState(State::Top));
  ASSERT_TRUE(Until([&] { return !climb->isClimbing; }));
  hud->pull2();
  EXPECT_EQ(Join(watch.Distinct()), "WallClimb Edge Prepare Climb Edge Prepare Top None");
  EXPECT_EQ(Join(watch.StateNames()), "None WallJump WallClimb Edge Prepare Climb Edge Prepare Top None");
  ExpectReleasedOnGround(6.0f);
}

TEST_F(ClimbCourseTest, LedgeVaultedByKeyE) {
  StandAt({-14, 0, 9.55f});
  world.input.PressKey("E");
  Frames(1);
  world.input.ReleaseKey("E");
  EXPECT_EQ(climb->climbState, State::LedgeJump);
  EXPECT_EQ(climb->curT->Owner().name, "climbLedge");
  float highest = 0;
  ASSERT_TRUE(Until([&] {
    highest = std::max(highest, Position().y);
    return !climb->isClimbing;
  }));
  EXPECT_EQ(Join(watch.Distinct()), "Ledge None");
  EXPECT_EQ(Join(watch.StateNames()), "None LedgeJump None");
  EXPECT_GT(highest, 1.2f);  // over the top of the low wall
  EXPECT_TRUE(Played("climb_ledge"));
  ExpectReleasedOnGround(0);
  EXPECT_GT(Position().z, 10.4f);  // on the far side
}

}  // namespace
}  // namespace sg::test
