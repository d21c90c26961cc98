/*
 * Tests how the hero's animation state follows its movement: jumps, falls, landings, stops,
 * walking, turning on the spot, the twist of the spine and the ragdoll messages. Most tests let
 * the hero come to rest with Stand, then either press keys or use Glide, which turns the motor's
 * input off and sets the body's velocity directly. The state, the clips and the bones are read
 * after a counted number of frames. Where a clip's length decides the result, the expected number
 * of steps is worked out from that length and frameTime, so the tests don't depend on the length
 * of an asset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hero/HeroAnimFixture.h"

namespace sg {
namespace {

using HeroAnimMotionTest = test::HeroAnimFixture;
using MainState = HeroAnim::MainState;

// ---- jumping, falling, landing

TEST_F(HeroAnimMotionTest, AOneStepJumpLandsAtTheSecondGroundedStepWithoutLeavingTheGround) {
  Stand();
  Hold("Space");
  Frames(1);  // the motor jumps in this step; the animation side's step follows it
  Release("Space");
  EXPECT_EQ(anim->mainState, MainState::Jumping);
  EXPECT_TRUE(motor->grounded);
  EXPECT_TRUE(anim->canLand);
  // The hero is still on the ground, so the second grounded step already ends the jump. No
  // airborne step is needed in between.
  Frames(1);
  EXPECT_TRUE(motor->grounded);
  EXPECT_EQ(anim->mainState, MainState::Landing);
  EXPECT_TRUE(Playing("land"));
}

TEST_F(HeroAnimMotionTest, JumpingPlaysTheJumpClipOrWithShiftTheSprintJump) {
  hero->GetTransform().SetPosition({0, 30, 0});  // in the air, where a jump does not land
  for (bool shift : {false, true}) {
    // Both fields are put back so that the second pass begins a new jump and chooses its clip
    // again, this time with shift held.
    anim->mainState = MainState::Jumping;
    anim->inSprintJump = false;
    if (shift) Hold("LeftShift");
    Frames(1);
    Release("LeftShift");
    EXPECT_TRUE(Playing(shift ? "jump2" : "jump")) << shift;
  }
}

TEST_F(HeroAnimMotionTest, TheScheduledFallOnlyTakesAnAirborneHeroThatIsNotBusy) {
  hero->GetTransform().SetPosition({0, 3, 0});
  Frames(1);
  ASSERT_FALSE(motor->grounded);
  // With motions on, the component's own step could change the state as well, and the result would
  // not show what Fall did.
  anim->useMotions = false;  // only the scheduled call acts
  struct Case {
    const char* name;
    std::function<void(HeroAnim&)> arrange;
    MainState expected;
  };
  const Case cases[] = {
      {"jumping", [](HeroAnim&) {}, MainState::Falling},
      {"climbing", [](HeroAnim& a) { a.climbState = HeroAnim::ClimbState::Ledge; }, MainState::Jumping},
      {"ragdoll", [](HeroAnim& a) { a.mainState = MainState::Physic; }, MainState::Physic},
      {"rolling", [](HeroAnim& a) { a.mainState = MainState::Evade; }, MainState::Evade},
  };
  for (const Case& c : cases) {
    // Reset first, because a case changes only the field it is about: the climb state set by one
    // case would otherwise block the next.
    anim->mainState = MainState::Jumping;
    anim->climbState = HeroAnim::ClimbState::None;
    c.arrange(*anim);
    anim->Fall();
    EXPECT_EQ(anim->mainState, c.expected) << c.name;
  }
}

TEST_F(HeroAnimMotionTest, TheScheduledFallAfterALandedJumpChangesNothing) {
  Stand();
  Hold("Space");
  Frames(1);
  Release("Space");
  ASSERT_TRUE(world.Invokes().IsInvoking(*anim, "Fall"));
  // The call scheduled by the jump is still pending although the hero has landed. The loop runs
  // until it has fired, on the ground all the way, so the final state shows that it had no effect.
  while (world.Invokes().IsInvoking(*anim, "Fall")) {
    Frames(1);
    ASSERT_TRUE(motor->grounded);
  }
  EXPECT_EQ(anim->mainState, MainState::Normal);
}

// Drops the hero gliding at `speed` and counts the physics steps it spends in Landing.
class LandingTest : public test::HeroAnimFixture {
 protected:
  // Returns -1 if no landing has begun once the world's frame count passes 100, and stops counting
  // at 200 steps, so a state that never changes fails the test instead of hanging it. Glide also
  // sets the vertical speed to 0, so the drop starts afresh from there.
  int StepsInLanding(float speed, float height = 1) {
    hero->GetTransform().SetPosition({0, height, 0});
    Frames(1);
    Glide({0, 0, speed});
    while (anim->mainState != MainState::Landing) {
      Frames(1);
      if (world.time.FrameCount() > 100) return -1;
    }
    int steps = 0;
    while (anim->mainState == MainState::Landing && steps < 200) {
      Frames(1);
      ++steps;
    }
    return steps;
  }
};

TEST_F(LandingTest, AFastLandingEndsAtTheFirstGroundedStep) {
  EXPECT_EQ(StepsInLanding(6), 1);
  EXPECT_EQ(anim->mainState, MainState::Normal);
}

TEST_F(LandingTest, ASlowLandingLastsUntilTheLandClipIsNearItsEnd) {
  int steps = StepsInLanding(2);
  // The landing ends when 0.3 s of the clip are left. A clip of 1 s would give 0.7 / 0.02 = 35
  // steps.
  const float expected = (Clip("land").Length() - 0.3f) / frameTime;
  EXPECT_NEAR(steps, expected, 2);
}

// From 4.2 m the hero meets the ground at about 9 m/s: the ragdoll component calls it hard.
TEST_F(LandingTest, AHardLandingRollsToTheEndOfTheImpactClip) {
  int steps = StepsInLanding(2, 4.2f);
  EXPECT_EQ(anim->impactM, "roll_impact");
  // Landing starts when the ground ray reaches the ground, a few steps before the feet do.
  const float expected = (Clip("roll_impact").Length() - 0.1f) / frameTime;
  // The range is wider above than below, because the steps between the ray's contact and that of
  // the feet add to the count.
  EXPECT_GE(steps, expected - 3);
  EXPECT_LE(steps, expected + 6);
  // A later "Land" message puts the ordinary clip back, so one hard landing does not mark the ones
  // after it.
  anim->DoPhysx("Land");
  EXPECT_EQ(anim->impactM, "land");
}

// ---- on foot

struct StopCase {
  float speed;
  bool stops;
};

class StopClipTest : public test::HeroAnimFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopClipTest, ReleasingWAboveTheThresholdPlaysTheStopClip) {
  Stand();
  Glide({0, 0, GetParam().speed});
  Hold("W");
  Frames(5);
  Release("W");
  // The flag is checked after the first step following the release, the clip one step later.
  Frames(1);
  EXPECT_EQ(anim->stopMotion, GetParam().stops);
  Frames(1);
  EXPECT_EQ(Playing("stop"), GetParam().stops);
}

// The two speeds lie just above and just below the threshold, so moving it by more than a tenth or
// so fails one of the cases.
INSTANTIATE_TEST_SUITE_P(AroundTheThreshold, StopClipTest,
                         ::testing::Values(StopCase{4.3f, true}, StopCase{4.1f, false}));

class StopMotionTest : public test::HeroAnimFixture {
 protected:
  // Brings the hero to the point where a stop has been asked for but its clip not yet checked. 4.3
  // is the speed that does stop in the cases above.
  void StartStop() {
    Stand();
    Glide({0, 0, 4.3f});
    Hold("W");
    Frames(5);
    Release("W");
    Frames(1);
    ASSERT_TRUE(anim->stopMotion);
  }
};

TEST_F(StopMotionTest, RunningOnCutsTheStopShort) {
  StartStop();
  Frames(1);
  ASSERT_TRUE(Playing("stop"));
  Hold("W");
  Frames(2);
  // The clip is not cut off but hurried: at speed 100, a second of it passes in 0.01 s, less than
  // one step.
  EXPECT_FLOAT_EQ(Clip("stop").speed, 100);
  EXPECT_FALSE(anim->stopMotion);
}

TEST_F(StopMotionTest, UnrunTheStopClipPlaysToItsEnd) {
  StartStop();
  int frames = 0;
  while (anim->stopMotion && frames < 100) {
    Frames(1);
    ++frames;
  }
  EXPECT_FLOAT_EQ(Clip("stop").speed, 1);
  // At normal speed the flag lasts as long as the clip: 50 frames for a clip of 1 s, give or take
  // two.
  EXPECT_NEAR(frames, Clip("stop").Length() / frameTime, 2);
}

TEST_F(StopMotionTest, WhileTurningSidewaysTheStopWaits) {
  StartStop();
  Hold("D");
  Frames(10);
  // The request is kept, not dropped, while D is held, and the clip starts in the first step after
  // the key is let go.
  EXPECT_TRUE(anim->stopMotion);
  EXPECT_FALSE(Playing("stop"));
  Release("D");
  Frames(1);
  EXPECT_TRUE(Playing("stop"));
}

struct Heading {
  float degrees;  // of the velocity from the hero's forward axis, toward its right
  bool pullingBack;
  float speed;
  float walkSpeed;  // of "walk" and "jogging"
  float jogSpeed;
};

class LocomotionTest : public test::HeroAnimFixture, public ::testing::WithParamInterface<Heading> {};

TEST_P(LocomotionTest, WalkAndJogRunBackwardPastTheThresholdOfTheInput) {
  const Heading& h = GetParam();
  Stand();
  // Turns the forward axis about the vertical, so 90 degrees is a velocity to the hero's right and
  // 180 one straight back.
  Glide(Euler(0, h.degrees, 0) * Vector3{0, 0, h.speed});
  if (h.pullingBack) Hold("S");
  Frames(3);
  // Both clips get their speeds whichever of them is playing, and a negative speed plays a clip
  // backward. At 120 degrees the sign depends on the S key alone: the limit is 140 without it and
  // 91 with it.
  EXPECT_FLOAT_EQ(Clip("walk").speed, h.walkSpeed);
  EXPECT_FLOAT_EQ(Clip("jogging").speed, h.jogSpeed);
  // A speed equal to runSpeed already counts as jogging.
  EXPECT_TRUE(Playing(h.speed >= anim->runSpeed ? "jogging" : "walk"));
}

INSTANTIATE_TEST_SUITE_P(Thresholds, LocomotionTest,
                         ::testing::Values(Heading{0, false, 3, 1.05f, 1.05f},         // ahead
                                           Heading{120, false, 3, 1.05f, 1.05f},       // under 140 forward
                                           Heading{150, false, 3, -1.05f, -1.05f},     // past 140
                                           Heading{120, true, 3, -1.05f, -1.05f},      // past 91 pulling back
                                           Heading{90, true, 3, 1.05f, 1.05f},         // sideways
                                           Heading{180, false, 1, -1.05f, -1.05f},     // walking back
                                           Heading{0, false, 6.5f, 1.05f, 1.5f},       // sprinting
                                           Heading{180, false, 6.5f, -1.05f, 1.5f}));  // sprint speed wins

struct Turn {
  float mouseX;
  const char* clip;  // leading after the turn, or null: the idle clip goes on
};

class TurnOnTheSpotTest : public test::HeroAnimFixture, public ::testing::WithParamInterface<Turn> {};

TEST_P(TurnOnTheSpotTest, TheMouseXChoosesTheTurnClip) {
  Stand();
  Frames(30);
  ASSERT_EQ(Leading(), "idle");
  // The hero is turned at once, but lastRootForward only eases after it. One step later it must
  // have left the old heading by more than half a degree and be less than 40 degrees from the new
  // one.
  hero->GetTransform().SetRotation(Euler(0, 40, 0));
  world.input.SetAxis("Mouse X", GetParam().mouseX);
  Frames(1);
  EXPECT_GT(Angle(anim->lastRootForward, Vector3{0, 0, 1}), 0.5f);  // follows the heading
  EXPECT_LT(Angle(anim->lastRootForward, hero->GetTransform().Forward()), 40);
  Frames(20);
  EXPECT_EQ(Leading(), GetParam().clip ? GetParam().clip : "idle");
}

// The heading changes in all three cases, so the last one shows that turning alone starts no turn
// clip: the sign of the mouse axis decides.
INSTANTIATE_TEST_SUITE_P(Directions, TurnOnTheSpotTest,
                         ::testing::Values(Turn{-0.5f, "turn_L"}, Turn{0.5f, "turn_R"}, Turn{0, nullptr}));

TEST_F(HeroAnimMotionTest, WithMotionsOffTheStateAndClipsStayButTheMotorStillMoves) {
  Stand();
  Frames(30);
  anim->useMotions = false;
  Hold("W");
  Frames(30);
  EXPECT_GT(Magnitude(Flat(Velocity())), 2);
  EXPECT_EQ(anim->mainState, MainState::Normal);
  EXPECT_EQ(Leading(), "idle");
}

// ---- the late pass

TEST_F(HeroAnimMotionTest, TheSpineTwistsTowardTheDirectionOfTravelWithoutPilingUp) {
  Stand();
  Glide({3, 0, 0});  // to the hero's right
  // The twist eases toward the 90 degrees of the travel direction. After 60 steps it must be past
  // 60 but not yet there.
  Frames(60);
  EXPECT_GT(anim->currRot, 60);
  EXPECT_LT(anim->currRot, 90);
  EXPECT_GT(anim->leanRot, 60);
  const Vector3 up{0, 1, 0}, forward = hero->GetTransform().Forward();
  Transform& root = *anim->rootBone;
  Transform& head = *anim->head;
  // The clip poses the bones again each frame; the turns are added once on top.
  EXPECT_NEAR(SignedAngle(forward, Flat(root.Forward()), up), anim->currRot, 4);
  // The head takes only a tenth of the twist: at 80 degrees it turns by about 8.
  EXPECT_NEAR(SignedAngle(forward, Flat(head.Forward()), up), anim->currRot * 0.1f, 4);
}

TEST_F(HeroAnimMotionTest, StandingStillTheTwistEasesBackAndTheLeanDrops) {
  Stand();
  anim->currRot = 40;
  anim->leanRot = 20;
  Frames(1);
  // The lean is gone after one step, while the twist only gets smaller.
  EXPECT_FLOAT_EQ(anim->leanRot, 0);
  EXPECT_LT(anim->currRot, 40);
  // With the procedural part off, the twist is left exactly as it was, not eased and not reset.
  anim->useProceduralMotions = false;
  anim->currRot = 40;
  Frames(1);
  EXPECT_FLOAT_EQ(anim->currRot, 40);
}

// ---- the ragdoll channel

TEST_F(HeroAnimMotionTest, TheRagdollChannelTakesTheHeroDownAndUp) {
  Stand();
  bool rollEnded = false;
  // The listener writes to a local variable, so the delegate may only fire while this test body
  // runs. It is called with false when a roll ends.
  anim->doSwitchDel.Add([&](bool b) { rollEnded = !b; });
  anim->DoPhysx("Start");
  EXPECT_EQ(anim->mainState, MainState::Physic);
  EXPECT_TRUE(rollEnded);  // any roll is over
  Frames(10);
  EXPECT_FALSE(Playing("stand_up"));  // lying: no stand-up clip yet
  anim->DoPhysx("Back");
  Frames(10);
  EXPECT_EQ(Leading(), "stand_up_back");
  anim->DoPhysx("Front");
  Frames(10);
  EXPECT_EQ(Leading(), "stand_up");
  // A word the channel doesn't know leaves the last choice standing.
  anim->DoPhysx("Sideways");
  EXPECT_EQ(anim->standUpM, "Front");
  // The active object in the hand is what makes "End" return to Combat.
  Weapon(&HeroAnim::sword_Hand).SetActive(true);
  anim->DoPhysx("End");
  EXPECT_EQ(anim->mainState, MainState::Combat);  // a weapon in hand
}

}  // namespace
}  // namespace sg
