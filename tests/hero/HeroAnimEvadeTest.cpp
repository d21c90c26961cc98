/*
 * Checks how HeroAnim enters, plays and leaves rolls, and how sneaking and beam balancing behave
 * around them. Most rolls start from a double tap, which the motor recognises and announces to the
 * controller; some tests call the controller directly. The roll then runs until the clip named in
 * aC is nearly over, after which the controller picks the state to return to and tells the motor.
 * Tests therefore start a roll, count frames with Roll and look at both sides afterwards.
 */
#include <gtest/gtest.h>

#include "hero/HeroAnimFixture.h"

namespace sg {
namespace {

using MainState = HeroAnim::MainState;
using EvadeState = HeroAnim::EvadeState;

class HeroAnimEvadeTest : public test::HeroAnimFixture {
 protected:
  void DoubleTap(const char* key) {
    Tap(key);
    Tap(key);  // 0.02 s apart
  }
  // Frames until the roll is over.
  int Roll() {
    // Counting stops at 200 frames, so a roll that never ends shows up as a wrong count or state
    // and does not hang the test.
    int frames = 0;
    while (anim->evadeState != EvadeState::None && frames < 200) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

// A direction key with the roll state and the clip it should lead to.
struct RollCase {
  const char* key;
  EvadeState direction;
  const char* clip;
};

class RollTest : public HeroAnimEvadeTest, public ::testing::WithParamInterface<RollCase> {};

// Checks both ends of a roll: the double tap sets the states and the motor's flag, and 0.1 s
// before the clip's end they are cleared. aC still names the roll clip afterwards, so it can be
// read once the roll is over.
TEST_P(RollTest, EachDirectionRollsItsClipToNearItsEnd) {
  Stand();
  DoubleTap(GetParam().key);
  EXPECT_EQ(anim->evadeState, GetParam().direction);
  EXPECT_EQ(anim->mainState, MainState::Evade);
  EXPECT_TRUE(motor->isDoubleTap);
  int frames = Roll();
  EXPECT_EQ(anim->aC, GetParam().clip);
  EXPECT_NEAR(frames, (Clip(GetParam().clip).Length() - 0.1f) / frameTime, 2);
  EXPECT_EQ(anim->mainState, MainState::Normal);
  EXPECT_FALSE(motor->isDoubleTap);  // told that the roll is over
}

INSTANTIATE_TEST_SUITE_P(Directions, RollTest,
                         ::testing::Values(RollCase{"W", EvadeState::Forward, "roll"},
                                           RollCase{"S", EvadeState::Backward, "roll_back"},
                                           RollCase{"A", EvadeState::Left, "roll_side_L"},
                                           RollCase{"D", EvadeState::Right, "roll_side_R"}));

TEST_F(HeroAnimEvadeTest, ARollWhileSneakingReturnsToSneakingAndVCannotEndIt) {
  Stand();
  Tap("V");
  ASSERT_EQ(anim->mainState, MainState::Sneak);
  Frames(20);
  DoubleTap("W");
  ASSERT_EQ(anim->mainState, MainState::Evade);
  // The state to return to is saved when the roll begins, and it is kept as an int, hence the
  // cast.
  EXPECT_EQ(anim->lastMainState, static_cast<int>(MainState::Sneak));
  Roll();
  EXPECT_EQ(anim->mainState, MainState::Sneak);
  Frames(20);                    // past the motor's cool-down
  for (int i = 0; i < 2; ++i) {  // the motor's sneak toggle on, then off
    Tap("V");
    EXPECT_EQ(anim->mainState, MainState::Sneak);
  }
  Hold("Space");  // a jump takes the hero out
  Frames(1);
  EXPECT_EQ(anim->mainState, MainState::Jumping);
}

// Starts from Combat rather than Normal, so that returning to the earlier state can be told from
// falling back to the resting one.
TEST_F(HeroAnimEvadeTest, SneakingPlaysItsOwnClipsAndEndsWhereItBegan) {
  anim->weaponState = HeroAnim::WeaponState::Sword;
  Stand();
  anim->mainState = MainState::Combat;
  Tap("V");
  // Gives the cross-fade time to finish, so that the sneaking clip outweighs the one before it.
  Frames(20);
  EXPECT_EQ(Leading(), "sneak_idle");
  Hold("W");
  Frames(20);
  EXPECT_EQ(Leading(), "sneak");
  EXPECT_FLOAT_EQ(Clip("sneak").speed, 1);
  Release("W");
  Tap("V");
  EXPECT_EQ(anim->mainState, MainState::Combat);
}

TEST_F(HeroAnimEvadeTest, ARollOnABeamEndsAtRestAndTheBeamTakesTheHeroBack) {
  // The box is 1 m high and centred at -0.2, so its top is at -0.2 + 0.5 = 0.3, the height at
  // which the hero is placed.
  AddBox("Beam", {0, -0.2f, 0}, {0.6f, 1, 40}, HeroMotor::beamLayer);  // its top 0.3 m above the ground
  hero->GetTransform().SetPosition({0, 0.3f, 0});
  // Balance is left for the motor to find through its own ground contact, within 100 frames at
  // most.
  for (int i = 0; i < 100 && anim->mainState != MainState::Balance; ++i) Frames(1);
  ASSERT_EQ(anim->mainState, MainState::Balance);
  Frames(20);
  DoubleTap("S");
  ASSERT_EQ(anim->mainState, MainState::Evade);
  Roll();
  EXPECT_EQ(anim->mainState, MainState::Normal);  // the resting state, not the beam
  Frames(1);                                      // the next grounded step on the beam
  EXPECT_EQ(anim->mainState, MainState::Balance);
}

// The direction of travel in degrees from straight ahead, whether S is held, and the playing speed
// expected of the balance clips.
struct BeamHeading {
  float degrees;
  bool pullingBack;
  float clipSpeed;
};

class BalanceTest : public HeroAnimEvadeTest, public ::testing::WithParamInterface<BeamHeading> {};

TEST_P(BalanceTest, OnABeamTheClipsRunBackwardPast91DegreesWhateverTheInput) {
  Stand();
  anim->mainState = MainState::Balance;
  // Turns a forward speed of 3 by the heading: 0 degrees would give (0, 0, 3), and 90 gives (3, 0,
  // 0), which is straight sideways.
  Glide(Euler(0, GetParam().degrees, 0) * Vector3{0, 0, 3});
  if (GetParam().pullingBack) Hold("S");
  Frames(20);
  EXPECT_FLOAT_EQ(Clip("balance_walk").speed, GetParam().clipSpeed);
  EXPECT_FLOAT_EQ(Clip("balance_jogging").speed, GetParam().clipSpeed);
  EXPECT_EQ(Leading(), "balance_jogging");
}

// 90 degrees still plays forward and 95 plays backward, which puts the limit between them. The
// second case holds S at 90 and still expects 1, so the travel decides and not the key.
INSTANTIATE_TEST_SUITE_P(Headings, BalanceTest,
                         ::testing::Values(BeamHeading{90, false, 1}, BeamHeading{90, true, 1},
                                           BeamHeading{95, false, -1}, BeamHeading{180, false, -1}));

TEST_F(HeroAnimEvadeTest, ARollWithoutADirectionIsIgnored) {
  Stand();
  // W and S together: a tap of direction keys while the raw axes read zero, twice, before any
  // roll ever had a direction. The motor announces the blank key.
  std::string told;
  motor->doEvadeDel.Add([&](const std::string& s) { told = s; });
  for (int i = 0; i < 2; ++i) {
    Hold("W");
    Hold("S");
    Frames(1);
    Release("W");
    Release("S");
    Frames(1);
  }
  // Proves that the motor did announce a roll. Without this the checks below would also pass if no
  // double tap had been noticed.
  ASSERT_EQ(told, " ");
  EXPECT_EQ(anim->mainState, MainState::Normal);
  EXPECT_EQ(anim->evadeState, EvadeState::None);
  // A roll that was accepted would have been recorded here even if it had ended at once.
  EXPECT_EQ(anim->lastMainState, static_cast<int>(MainState::Normal));
}

TEST_F(HeroAnimEvadeTest, AForwardRollInTheAirJumpsOffAndEndsByTheClipLastHeld) {
  hero->GetTransform().SetPosition({0, 50, 0});
  Frames(2);
  ASSERT_FALSE(motor->grounded);
  player->CrossFade("idle", 0);
  anim->aC = "idle";
  // The roll ends 0.1 s before the end of the clip in aC, so starting 0.3 s before it leaves about
  // 0.2 s of rolling. That is measured on the idle clip, because the jump in the air does not put
  // its own clip into aC.
  Clip("idle").time = Clip("idle").Length() - 0.3f;
  anim->DoEvade("W");
  Frames(5);
  EXPECT_TRUE(Playing("cliff_jump"));
  EXPECT_FALSE(Playing("roll"));
  EXPECT_EQ(anim->mainState, MainState::Evade);  // falling does not end a roll
  Roll();
  EXPECT_EQ(anim->aC, "idle");
  EXPECT_EQ(anim->mainState, MainState::Normal);  // from the air, the resting state
}

// No frame runs between the ragdoll call and the checks, so the roll has to be cleared inside
// DoPhysx itself, including the motor's double-tap flag.
TEST_F(HeroAnimEvadeTest, ARagdollEndsARollAtOnce) {
  Stand();
  DoubleTap("D");
  anim->DoPhysx("Start");
  EXPECT_EQ(anim->evadeState, EvadeState::None);
  EXPECT_EQ(anim->mainState, MainState::Physic);
  EXPECT_FALSE(motor->isDoubleTap);
}

}  // namespace
}  // namespace sg
