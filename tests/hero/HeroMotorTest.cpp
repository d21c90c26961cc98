/*
 * Drives the hero's motor through a real world, one physics step per frame, and checks its states,
 * timers, velocities and raised events after exact frame counts. The test class writes each event
 * of six motor channels into one list, and a test empties that list as it checks it. Input comes
 * as keys, as HUD pad calls, or as channel raises and field writes that play the animation side. A
 * test that steers the animation side by hand calls QuietAnim before Settle, because components
 * look each other up when they start. Expected speeds follow from the 0.02 s step and ground drag
 * 6.5, which leave 0.87 of the velocity after each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/HeroFixture.h"

namespace sg {
namespace {

using MoveState = HeroMotor::MoveState;
using MainState = HeroAnim::MainState;
using WeaponState = HeroAnim::WeaponState;

// The motor on the hero, with the channels it raises written down.
class HeroMotorTest : public test::HeroFixture {
 protected:
  // The handlers are added before the first frame, so events raised while the hero starts and
  // lands are caught too. The text after a channel's name is its argument, which lets one
  // comparison check event, value and order together.
  HeroMotorTest() {
    motor->doJumpDel.Add([this] { raised.push_back("jump"); });
    motor->doBalanceDel.Add([this](bool b) { raised.push_back(b ? "balance on" : "balance off"); });
    motor->doCombatDel.Add([this] { raised.push_back("combat"); });
    motor->doSwitchWeapDel.Add([this] { raised.push_back("switch weapon"); });
    motor->doEvadeDel.Add([this](const std::string& s) { raised.push_back("evade " + s); });
    motor->doSneakDel.Add([this](bool b) { raised.push_back(b ? "sneak on" : "sneak off"); });
  }
  // Standing on the ground.
  void Settle() {
    // Twenty frames are 0.4 s, enough for the hero to land. A failed ASSERT here leaves Settle but
    // not the calling test. Clearing the list drops landing events, such as the "balance on" of a
    // hero placed on a beam.
    Frames(20);
    ASSERT_TRUE(motor->grounded);
    raised.clear();
  }
  // Takes two frames, one with the key down and one with it up, so two Taps in a row put their
  // presses 0.04 s apart, well inside the double-tap window.
  void Tap(const char* key) {
    Hold(key);
    Frames(1);
    Release(key);
    Frames(1);
  }
  // Hands over the list and leaves it empty, so each check sees what was raised since the last
  // one. A bare call throws the events away.
  std::vector<std::string> Raised() { return std::exchange(raised, {}); }
  float FlatSpeed() const { return Magnitude(Flat(Velocity())); }

  std::vector<std::string> raised;
};

using Names = std::vector<std::string>;

// Raises the animation side's channels directly: the motor's fields can change only if its start
// code has subscribed to them.
TEST_F(HeroMotorTest, StartFreezesRotationAndSubscribesToTheAnimationSide) {
  HeroAnim& anim = QuietAnim();
  Frames(1);
  EXPECT_TRUE(body->FreezeRotation());
  anim.doSpeedDel.Raise(0.2f);
  EXPECT_FLOAT_EQ(motor->curSpeed, 0.2f);
  EXPECT_TRUE(motor->getsSpeed);
  anim.doSwitchDel.Raise(false);
  EXPECT_FALSE(motor->isDoubleTap);
  EXPECT_FALSE(motor->isAfterTap);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

// No frame runs between releasing W and pressing S, so the presses are one frame apart. The
// direction comes from the axes at the second press, not from the first key.
TEST_F(HeroMotorTest, TwoPressesOfDifferentKeysWithinTheWindowRollTheWayTheAxesPointAtTheSecond) {
  Settle();
  Hold("W");
  Frames(1);
  Release("W");
  Hold("S");
  Frames(1);  // 0.02 s later, S held: the axes point backward
  EXPECT_EQ(Raised(), Names{"evade S"});
  EXPECT_TRUE(motor->isDoubleTap);
  EXPECT_FALSE(motor->isAfterTap);
  EXPECT_EQ(motor->moveState, MoveState::Evade);
  EXPECT_EQ(motor->lastKey, "S");

  // The roll pushes along minus forward every grounded step; keys and turning wait.
  Release("S");
  // LeftShift would switch a standing hero to sprinting; holding it here shows that a roll ignores
  // mode keys.
  Hold("LeftShift");
  Frames(1);
  // Measuring first keeps the check independent of how many steps have already pushed. A backward
  // speed of 1 must become (1 + 0.7) · 0.87 = 1.479 one step later.
  float before = -Velocity().z;
  Frames(1);
  EXPECT_NEAR(-Velocity().z, (before + 0.7f) * (1 - 6.5f * frameTime), 1e-3f);
  EXPECT_EQ(motor->moveState, MoveState::Evade);
}

// No tap comes before the first: a press just after the game starts is a single tap, and the
// next one within the window makes the pair.
TEST_F(HeroMotorTest, APressJustAfterTheStartIsASingleTap) {
  // One frame instead of Settle, to keep the game clock inside the tap window. If the motor took
  // its last tap to be at time zero, this first press would already pass for the second of a pair.
  Frames(1);
  Tap("W");
  // Guards the premise: at 0.06 s the clock has to be below tapSpeed, or the test would prove
  // nothing.
  EXPECT_LT(world.time.GameTime(), motor->tapSpeed);
  EXPECT_TRUE(Raised().empty());
  EXPECT_FALSE(motor->isDoubleTap);
  EXPECT_NE(motor->moveState, MoveState::Evade);
  Tap("W");
  EXPECT_EQ(Raised(), Names{"evade W"});
  EXPECT_TRUE(motor->isDoubleTap);
}

TEST_F(HeroMotorTest, PressesFurtherApartThanTheWindowDoNotRoll) {
  Settle();
  Tap("D");
  Frames(14);  // 0.3 s after the first press
  Tap("D");
  EXPECT_TRUE(Raised().empty());
  EXPECT_FALSE(motor->isDoubleTap);
}

// The end of a roll has two stages. DoSwitch(false) clears isDoubleTap at once, while moveState
// stays Evade and isAfterTap stays false until the 0.2 s cool-down has passed.
TEST_F(HeroMotorTest, ARollEndsWhenTheAnimationSideSaysSoAndTheStateReturnsAfterACoolDown) {
  HeroAnim& anim = QuietAnim();
  Settle();
  Tap("A");
  Hold("A");
  Frames(1);
  EXPECT_EQ(Raised(), Names{"evade A"});
  Release("A");
  Frames(5);
  // The state after the cool-down is taken from the animation side: with Combat here the hero
  // comes back in CombatStance.
  anim.mainState = MainState::Combat;
  anim.doSwitchDel.Raise(false);
  EXPECT_FALSE(motor->isDoubleTap);
  // Nine frames are 0.18 s, one short of the cool-down's end; the next frame completes it.
  Frames(9);
  EXPECT_EQ(motor->moveState, MoveState::Evade);
  EXPECT_FALSE(motor->isAfterTap);
  Frames(1);  // 0.2 s
  EXPECT_EQ(motor->moveState, MoveState::CombatStance);
  EXPECT_TRUE(motor->isAfterTap);
}

// A press counts even if the key is up again before the frame runs, but the axes then give no
// direction. Without an earlier roll to repeat, the motor must not enter Evade, or nothing would
// bring it out again.
TEST_F(HeroMotorTest, ADoubleTapWithoutADirectionBeforeAnyRollAnnouncesABlankAndStaysFree) {
  Settle();
  for (int i = 0; i < 2; ++i) {  // each tap is down and up between two frames: no axis is off zero
    Hold("W");
    Release("W");
    Frames(1);
  }
  // The second space is the blank direction itself, after the one that belongs to the prefix.
  EXPECT_EQ(Raised(), Names{"evade  "});
  EXPECT_FALSE(motor->isDoubleTap);
  EXPECT_TRUE(motor->isAfterTap);
  EXPECT_EQ(motor->moveState, MoveState::Normal);
  Hold("X");  // keys still work
  Frames(1);
  EXPECT_EQ(motor->moveState, MoveState::Walking);

  // Once a roll has had a direction, a tap without one rolls the same way again.
  Release("X");
  Tap("D");
  Hold("D");
  Frames(1);
  Release("D");
  // Ends the roll by hand. The 15 frames after it, 0.3 s, outlast the 0.2 s cool-down, and the
  // bare Raised() discards this roll's events before the next check.
  motor->DoSwitch(false);
  Frames(15);
  Raised();
  for (int i = 0; i < 2; ++i) {
    Hold("S");
    Release("S");
    Frames(1);
  }
  // S was pressed, yet D is announced: without an axis off zero the motor falls back on the last
  // direction it rolled in.
  EXPECT_EQ(Raised(), Names{"evade D"});
  EXPECT_TRUE(motor->isDoubleTap);
}

// A jump adds 1 m/s upward in each step that still finds ground, so holding the key stacks several
// jumps before the ray loses contact. The first step gives (1 - 0.196) · 0.87, about 0.70 m/s.
TEST_F(HeroMotorTest, HoldingJumpJumpsEveryStepTheRayStillHits) {
  Settle();
  Hold("Space");
  Frames(1);
  EXPECT_EQ(Raised(), Names{"jump"});
  EXPECT_NEAR(Velocity().y, (1.0f - 9.81f * frameTime) * (1 - 6.5f * frameTime), 1e-3f);  // gravity, then drag
  int jumps = 1;
  // The limit of 30 frames keeps the loop finite if the hero never leaves the ground; the grounded
  // check below then fails.
  for (int i = 0; i < 30 && motor->grounded; ++i) {
    Frames(1);
    jumps += static_cast<int>(Raised().size());
  }
  EXPECT_GT(jumps, 2);
  EXPECT_FALSE(motor->grounded);
  EXPECT_EQ(body->Drag(), 0);  // airDrag
}

TEST_F(HeroMotorTest, AJumpAllowsAnotherForTheFirstWindowThenBlocksForOne) {
  Settle();
  motor->jumpPower = 0;  // stay on the ground
  Hold("Space");
  Frames(1);
  Release("Space");
  EXPECT_EQ(Raised(), Names{"jump"});
  struct Moment {
    int frames;
    bool canJump;
  };
  // The frame counts add up: the checks fall 0.6, 0.7, 1.3 and 1.4 s after the jump. So canJump
  // drops between the first two and comes back between the last two.
  for (Moment m : {Moment{30, true}, Moment{5, false}, Moment{30, false}, Moment{5, true}}) {
    Frames(m.frames);
    EXPECT_EQ(motor->canJump, m.canJump) << world.time.GameTime();
  }
}

// Covers the plain stop and its two exceptions, each of which lets the hero slide for a set time
// before the stop applies.
TEST_F(HeroMotorTest, WithoutInputTheHeroStopsDeadUnlessARollOrAReleaseOfWEndedJustNow) {
  Settle();
  body->SetVelocity({3, 0, 0});
  Frames(1);
  EXPECT_LT(FlatSpeed(), 1e-4f);

  // The call alone opens the 0.2 s slide; no roll has to run first. After ten steps of drag 3 ·
  // 0.87^10, about 0.75 m/s, is left, and the eleventh step stops the hero.
  motor->DoSwitch(false);  // a roll ends
  body->SetVelocity({3, 0, 0});
  Frames(10);
  EXPECT_GT(FlatSpeed(), 0.5f);  // slides out under ground drag for 0.2 s
  Frames(1);
  EXPECT_LT(FlatSpeed(), 1e-4f);

  Hold("W");
  Frames(40);
  Release("W");
  Frames(25);  // the keyboard axis has fallen to zero; the hero slides
  EXPECT_GT(FlatSpeed(), 0.01f);
  EXPECT_FALSE(motor->isAfterStop);
  // Drag alone would leave a few centimetres per second by now, so a speed below 1e-4 shows that
  // the motor itself has stopped the hero.
  Frames(12);  // 0.7 s after the release, and the step after it
  EXPECT_LT(FlatSpeed(), 1e-4f);
}

// With canStopFast off there is no 0.7 s slide after W: the hero stops as soon as the axis reads
// zero, and isAfterStop stays true throughout.
TEST_F(HeroMotorTest, WithStopFastOffReleasingWStopsOnceTheAxisIsBack) {
  Settle();
  motor->canStopFast = false;
  Hold("W");
  Frames(40);
  Release("W");
  int frames = 0;
  while (FlatSpeed() > 1e-4f && frames < 40) {
    Frames(1);
    ++frames;
  }
  // From 1 the axis loses 0.06 per frame and reaches zero in 17 frames; the stop comes one step
  // later, which leaves one frame to spare.
  EXPECT_LE(frames, 19);  // the axis falls by 3 per second, then the next step stops the hero
  EXPECT_TRUE(motor->isAfterStop);
}

TEST_F(HeroMotorTest, TheForceFactorFollowsTheModeAndTheDirection) {
  Settle();
  struct Case {
    MoveState state;
    const char* pad;
    float speed;
  };
  // Backward gives 0.31 in each state listed, even when sprinting. Sideways gives 0.6 in Normal
  // but the full 0.7 in CombatStance.
  const std::vector<Case> cases = {
      {MoveState::Normal, "forward", 0.7f},         {MoveState::Walking, "forward", 0.31f},
      {MoveState::Sneaking, "forward", 0.31f},      {MoveState::Sprinting, "forward", 1.2f},
      {MoveState::Sprinting, "backward", 0.31f},    {MoveState::Normal, "backward", 0.31f},
      {MoveState::Normal, "right", 0.6f},           {MoveState::CombatStance, "left", 0.7f},
      {MoveState::CombatStance, "backward", 0.31f}, {MoveState::Walking, "left", 0.31f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pad) + " in state " + std::to_string(static_cast<int>(c.state)));
    motor->moveState = c.state;
    // The pad methods are found by name, with the suffix 2 for the release. They put the axis at
    // full value at once, where a key would ramp it up and blur the first step's speed.
    hud->Type().FindMethod(c.pad)->call(*hud, {}, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(motor->curSpeed, c.speed);
    EXPECT_NEAR(FlatSpeed(), c.speed * (1 - 6.5f * frameTime), 1e-3f);
    hud->Type().FindMethod(std::string(c.pad) + "2")->call(*hud, {}, nullptr);
    // The next row expects its speed from a standstill, for example 1.2 · 0.87 = 1.044 when
    // sprinting, so the hero has to be at rest before it starts.
    Frames(1);  // stops dead
  }
}

// A factor sent by the animation side overrides the one from mode and direction, here 0.1 instead
// of 0.7, until a step has run with Fire1 released.
TEST_F(HeroMotorTest, TheAnimationSideDictatesTheForceFactorWhileFire1IsHeld) {
  HeroAnim& anim = QuietAnim();
  Settle();
  hud->forward();
  Hold("LeftControl");
  Frames(1);
  anim.doSpeedDel.Raise(0.1f);
  Frames(1);
  EXPECT_FLOAT_EQ(motor->curSpeed, 0.1f);
  EXPECT_TRUE(motor->getsSpeed);
  Release("LeftControl");
  Frames(1);  // still dictated in this step, cleared at its end
  EXPECT_FLOAT_EQ(motor->curSpeed, 0.1f);
  EXPECT_FALSE(motor->getsSpeed);
  Frames(1);
  EXPECT_FLOAT_EQ(motor->curSpeed, 0.7f);
}

TEST_F(HeroMotorTest, ModeKeysToggleAndTellTheAnimationSide) {
  HeroAnim& anim = QuietAnim();
  Settle();
  struct Case {
    std::vector<const char*> keys;
    MainState mainState;
    MoveState before, after;
    Names raised;
  };
  // One key acts per frame, and LeftShift is looked at before X. While sneaking LeftShift has no
  // effect, so X gets its turn. C leads to CombatStance or back to Normal depending on the
  // animation side's main state.
  const std::vector<Case> cases = {
      {{"LeftShift"}, MainState::Normal, MoveState::Normal, MoveState::Sprinting, {}},
      {{"LeftShift"}, MainState::Normal, MoveState::Sprinting, MoveState::Normal, {}},
      {{"LeftShift"}, MainState::Normal, MoveState::Sneaking, MoveState::Sneaking, {}},
      {{"LeftShift", "X"}, MainState::Normal, MoveState::Sneaking, MoveState::Walking, {}},  // Shift does not match
      {{"LeftShift", "X"}, MainState::Normal, MoveState::Normal, MoveState::Sprinting, {}},  // the first match acts
      {{"X"}, MainState::Normal, MoveState::Walking, MoveState::Normal, {}},
      {{"V"}, MainState::Normal, MoveState::Walking, MoveState::Sneaking, {"sneak on"}},
      {{"V"}, MainState::Normal, MoveState::Sneaking, MoveState::Normal, {"sneak off"}},
      {{"C"}, MainState::Normal, MoveState::Sprinting, MoveState::CombatStance, {"combat"}},
      {{"C"}, MainState::Combat, MoveState::CombatStance, MoveState::Normal, {"combat"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys[0]) + (c.keys.size() > 1 ? "+" : "") + " from " +
                 std::to_string(static_cast<int>(c.before)));
    anim.mainState = c.mainState;
    motor->moveState = c.before;
    for (const char* k : c.keys) Hold(k);
    Frames(1);
    EXPECT_EQ(motor->moveState, c.after);
    EXPECT_EQ(Raised(), c.raised);
    for (const char* k : c.keys) Release(k);
    // A frame with the keys up makes the next row's key a new press; the first two rows both use
    // LeftShift.
    Frames(1);
  }
}

TEST_F(HeroMotorTest, SprintNeedsGround) {
  Settle();
  motor->grounded = false;
  // Clearing grounded is not enough, since the next step looks for ground again; at 3 m it finds
  // none.
  hero->GetTransform().SetPosition({0, 3, 0});
  Frames(1);
  Hold("LeftShift");
  Frames(1);
  EXPECT_EQ(motor->moveState, MoveState::Normal);
}

TEST_F(HeroMotorTest, QCyclesTheWeaponUnlessOneIsDrawn) {
  HeroAnim& anim = QuietAnim();
  Settle();
  const std::vector<WeaponState> cycle = {WeaponState::Unarmed, WeaponState::Sword,  WeaponState::Bow,
                                          WeaponState::Rifle,   WeaponState::Pistol, WeaponState::None,
                                          WeaponState::Unarmed};
  // Starting from None, seven taps run through all six weapon states and wrap round to Unarmed.
  anim.weaponState = WeaponState::None;
  for (WeaponState expected : cycle) {
    Tap("Q");
    EXPECT_EQ(anim.weaponState, expected);
    EXPECT_EQ(Raised(), Names{"switch weapon"});
  }
  // The two blocks are tried one at a time: first a drawn weapon outside combat, then combat
  // without a drawn weapon. Each must leave the weapon at Unarmed and raise nothing.
  anim.isWeaponDraw = true;
  Tap("Q");
  anim.isWeaponDraw = false;
  anim.mainState = MainState::Combat;
  Tap("Q");
  EXPECT_EQ(anim.weaponState, WeaponState::Unarmed);
  EXPECT_TRUE(Raised().empty());
}

TEST_F(HeroMotorTest, OnABeamModeKeysAreIgnoredButTurningAndRollsWork) {
  // The beam's top is at 0.25 + 0.25 = 0.5 m and it runs from z = 3 to z = 7, so the hero is set
  // down on the middle of it.
  AddBox("Beam", {0, 0.25f, 5}, {0.3f, 0.5f, 4}, HeroMotor::beamLayer);
  hero->GetTransform().SetPosition({0, 0.5f, 5});
  Settle();
  EXPECT_EQ(motor->moveState, MoveState::Balancing);

  for (const char* key : {"LeftShift", "X", "V", "C"}) {
    Tap(key);
    EXPECT_EQ(motor->moveState, MoveState::Balancing) << key;
  }
  EXPECT_TRUE(Raised().empty());

  hud->RRright();
  Frames(10);
  hud->RRright2();
  // Ten frames at 1 rad/s make 0.2 rad, about 11.46 degrees.
  EXPECT_NEAR(hero->GetTransform().EulerAngles().y, 10 * frameTime * Rad2Deg, 0.01f);  // 1 rad/s

  Tap("W");
  Hold("W");
  Frames(1);
  Release("W");
  EXPECT_EQ(Raised(), Names{"evade W"});
  EXPECT_EQ(motor->moveState, MoveState::Evade);
}

// Balancing is announced when the kind of ground changes, not on each step: three more frames on
// the beam raise nothing.
TEST_F(HeroMotorTest, GroundOnTheBeamLayerStartsBalancingAndOtherGroundEndsIt) {
  AddBox("Beam", {0, 0.25f, 5}, {0.3f, 0.5f, 4}, HeroMotor::beamLayer);
  Settle();
  hero->GetTransform().SetPosition({0, 0.5f, 5});
  Frames(1);
  EXPECT_EQ(Raised(), Names{"balance on"});
  EXPECT_EQ(motor->moveState, MoveState::Balancing);
  Frames(3);
  EXPECT_TRUE(Raised().empty());
  hero->GetTransform().SetPosition({0, 0, -5});
  Frames(1);
  EXPECT_EQ(Raised(), Names{"balance off"});
  EXPECT_EQ(motor->moveState, MoveState::Normal);
}

TEST_F(HeroMotorTest, WithoutCanMoveNoInputMovesTheHeroAndTheDragIsAirDrag) {
  Settle();
  // canMove holds back walking, turning and jumping, but the ground check goes on: grounded stays
  // true while the drag is 0 as in the air.
  motor->canMove = false;
  hud->forward();
  hud->RRright();
  Hold("Space");
  Frames(5);
  EXPECT_LT(FlatSpeed(), 1e-4f);
  EXPECT_TRUE(motor->grounded);
  EXPECT_EQ(body->Drag(), 0);
  EXPECT_NEAR(hero->GetTransform().EulerAngles().y, 0, 1e-3f);
  EXPECT_TRUE(Raised().empty());
}

TEST_F(HeroMotorTest, ResetsAndTheHitEntryPoint) {
  HeroAnim& anim = QuietAnim();
  Frames(1);
  struct Case {
    const char* value;
    MoveState after;
  };
  for (Case c : {Case{"End", MoveState::Normal},
                 {"None", MoveState::Normal},
                 {"Edge", MoveState::Normal},
                 {"Ledge", MoveState::Normal},
                 {"Climb", MoveState::Sprinting},
                 {"Start", MoveState::Sprinting},
                 {"Bogus", MoveState::Sprinting}}) {
    // Every row starts from Sprinting, so a value that resets to Normal can be told from one that
    // DoReset ignores.
    motor->moveState = MoveState::Sprinting;
    motor->DoReset(c.value);
    EXPECT_EQ(motor->moveState, c.after) << c.value;
  }
  // utok picks the state by the animation side's main state, as the C key does: Combat leads to
  // Normal, otherwise the hero takes CombatStance.
  motor->utok();
  EXPECT_EQ(motor->moveState, MoveState::CombatStance);
  anim.mainState = MainState::Combat;
  motor->utok();
  EXPECT_EQ(motor->moveState, MoveState::Normal);
}

TEST_F(HeroMotorTest, TheForwardVectorBendsDownhillOnlyWhereTheGroundFallsAwaySteeply) {
  Frames(1);
  struct Case {
    float slope;  // degrees; positive falls away ahead
    bool bent;
  };
  // The bend sets in between 20 and 23 degrees downhill; uphill, even 30 degrees leaves the vector
  // flat. The bent vector is not normalized: (0, -1, 1) has length 1.41.
  for (Case c : {Case{0, false}, {20, false}, {23, true}, {40, true}, {-30, false}}) {
    RaycastHit hit;
    // Tilting the up vector by the slope gives the ground's normal: 23 degrees makes it about (0,
    // 0.92, 0.39), leaning the way the hero faces.
    hit.normal = Euler(c.slope, 0, 0) * Vec3::up;
    Vector3 expected = c.bent ? Vector3{0, -1, 1} : Vector3{0, 0, 1};
    Vector3 got = motor->ForwardVec(hit);
    EXPECT_NEAR(Distance(got, expected), 0, 1e-4f) << c.slope;
  }
}

TEST_F(HeroMotorTest, WithoutTheHudTheKeyboardStillMovesTheHero) {
  // Destroyed before the first frame, so the motor starts without a HUD. The fixture's hud pointer
  // must not be used after this.
  world.Destroy(hudObject);
  Settle();
  Hold("W");
  Frames(5);
  EXPECT_GT(Velocity().z, 0.5f);
}

}  // namespace
}  // namespace sg
