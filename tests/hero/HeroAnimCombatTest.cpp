/*
 * Steps HeroAnim through a simulated level by key presses and direct calls, then checks its state
 * enums, the visible weapon objects and the clips playing. The fixture supplies the world, the
 * hero and helpers such as Stand, Tap and Frames, and the class below adds level objects and a log
 * of weapon trail messages. Tests usually set the weapon state, let the hero stand, act, and then
 * run frames, because swaps, timers and clip endings come later than the call that causes them.
 * Parameterized suites repeat one scenario over the weapons, combo steps and on-foot states.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/HeroAnimFixture.h"

namespace sg {
namespace {

using MainState = HeroAnim::MainState;
using WeaponState = HeroAnim::WeaponState;
using ActionState = HeroAnim::ActionState;
using Slot = Ref<SceneObject> HeroAnim::*;

// The hero with seven level objects (the controls switch 5 and 6) and the weapon trail's
// messages written down.
class HeroAnimCombatTest : public test::HeroAnimFixture {
 protected:
  // The objects start hidden, so one that is shown later was shown by the code under test. They
  // are pushed in order, which makes index i in objekty the object named "level" plus i;
  // LevelShown relies on that index.
  HeroAnimCombatTest() {
    for (int i = 0; i < 7; ++i) {
      SceneObject& o = world.CreateObject("level" + std::to_string(i));
      o.SetActive(false);
      anim->objekty.push_back(&o);
    }
  }
  // Must be called before the action whose messages are wanted. It also changes behaviour: with no
  // listener on doMeleeDel the right-hand sword combo does not start, so tests that leave this out
  // see a different hero.
  void ListenAsTheTrail() {
    anim->doMeleeDel.Add([this](const std::string& s) { melee.push_back(s); });
  }
  bool Shown(Slot slot) { return Weapon(slot).ActiveSelf(); }
  bool LevelShown(int i) { return anim->objekty[i]->ActiveSelf(); }
  // Hands over the log and leaves it empty, so a second call returns just what was told since the
  // first.
  std::vector<std::string> Melee() { return std::exchange(melee, {}); }
  // Takes pointers to members so that one call can clear a list of weapon fields. Both callers use
  // it before Stand, while the hero has not yet run.
  void Absent(std::initializer_list<Slot> slots) {
    for (Slot s : slots) anim->*s = nullptr;  // filled with "emptyObj" at start
  }

  std::vector<std::string> melee;
};

using Names = std::vector<std::string>;

// ---- the weapon cycle

TEST_F(HeroAnimCombatTest, WithOnlyTheSwordTheCycleFallsThroughTheAbsentWeapons) {
  Absent({&HeroAnim::bow_Hand, &HeroAnim::bow_Holster, &HeroAnim::rifle_Hand, &HeroAnim::rifle_Holster,
          &HeroAnim::pistol_Hand, &HeroAnim::pistol_Holster});
  Stand();
  // The state expected after one press of Q, and whether the sword hangs on the body at that
  // point.
  struct Step {
    WeaponState weapon;
    bool swordOnBody;
  };
  // The cycle starts at None, so the first press gives Unarmed. The third press leaves Sword and
  // passes Bow, Rifle and Pistol in one go, ending at None; the fourth and fifth show that the
  // cycle then repeats.
  const Step steps[] = {
      {WeaponState::Unarmed, true},  // nothing changes: the sword stays on the body from the start
      {WeaponState::Sword, true},
      {WeaponState::None, false},  // bow, rifle and pistol absent: through to no weapon, holster hidden
      {WeaponState::Unarmed, false},
      {WeaponState::Sword, true},
  };
  for (const Step& s : steps) {
    Tap("Q");
    // The state changes with the press, but the visible objects follow in later frames.
    Frames(2);
    EXPECT_EQ(anim->weaponState, s.weapon);
    EXPECT_EQ(Shown(&HeroAnim::sword_Holster), s.swordOnBody) << static_cast<int>(s.weapon);
  }
}

TEST_F(HeroAnimCombatTest, AfterAnAbsentSwordThePresentBowIsRememberedButNotShown) {
  Absent({&HeroAnim::sword_Hand, &HeroAnim::sword_Holster});
  Stand();
  // Puts the hero on a weapon he does not have, so that the next switch has to start from the
  // absent sword.
  anim->weaponState = WeaponState::Sword;
  anim->DoSwitchWeapons();
  EXPECT_EQ(anim->weaponState, WeaponState::Bow);
  // The bow is remembered as the last weapon even though it stays hidden. The next switch
  // therefore has a holster to put away, and the checks after the rifle appears make sure that
  // neither bow nor quiver turns up late.
  EXPECT_EQ(anim->lastWeapon.Get(), anim->bow_Holster.Get());
  Frames(2);
  EXPECT_FALSE(Shown(&HeroAnim::bow_Holster));
  Tap("Q");  // the rifle takes the bow's place a frame later
  Frames(1);
  EXPECT_TRUE(Shown(&HeroAnim::rifle_Holster));
  EXPECT_FALSE(Shown(&HeroAnim::bow_Holster));
  EXPECT_FALSE(Shown(&HeroAnim::bow_Quiver));
}

// The quiver is a separate object from the bow's holster, so it needs its own checks: it must
// appear with the bow and must not stay behind when the rifle replaces it.
TEST_F(HeroAnimCombatTest, TheBowComesWithItsQuiverAndTheNextWeaponTakesItAway) {
  Stand();
  Tap("Q");  // unarmed
  Tap("Q");  // sword
  Tap("Q");  // bow
  Frames(1);
  EXPECT_EQ(anim->weaponState, WeaponState::Bow);
  EXPECT_TRUE(Shown(&HeroAnim::bow_Holster));
  EXPECT_TRUE(Shown(&HeroAnim::bow_Quiver));
  EXPECT_FALSE(Shown(&HeroAnim::sword_Holster));
  Tap("Q");
  Frames(1);
  EXPECT_TRUE(Shown(&HeroAnim::rifle_Holster));
  EXPECT_FALSE(Shown(&HeroAnim::bow_Quiver));
}

// ---- drawing and holstering by key

struct Draw {
  WeaponState weapon;
  Slot hand, holster;
  // Seconds from the key press until the weapon object changes place, one figure for each
  // direction.
  float drawWait, holsterWait;
  const char* drawClip;
  const char* holsterClip;
};

// Runs one round of drawing and holstering for the weapon in the parameter, measuring in frames
// when the object moves between holster and hand.
class DrawTest : public HeroAnimCombatTest, public ::testing::WithParamInterface<Draw> {
 protected:
  // Frames from now until the weapon object is in (or out of) the hand.
  int FramesUntilHand(bool inHand) {
    int frames = 0;
    // The cap of 200 frames turns a swap that never comes into a failed check instead of an
    // endless loop.
    while (Shown(GetParam().hand) != inHand && frames < 200) {
      // The draw flag has to stay up during the whole wait, not just at its start.
      EXPECT_TRUE(anim->isWeaponDraw);
      Frames(1);
      ++frames;
    }
    // Hand and holster must swap together. If the cap was reached while drawing, the holster is
    // still shown, equals inHand (true) and fails here.
    EXPECT_NE(Shown(GetParam().holster), inHand);
    return frames;
  }
};

TEST_P(DrawTest, CDrawsAndHolstersAfterTheWeaponsWait) {
  const Draw& d = GetParam();
  // Chosen directly rather than by pressing Q, so that the test does not depend on the order of
  // the cycle.
  anim->weaponState = d.weapon;
  Stand();
  Tap("C");
  EXPECT_EQ(anim->mainState, MainState::Combat);
  EXPECT_EQ(motor->moveState, MoveState::CombatStance);
  Frames(1);
  EXPECT_TRUE(Playing(d.drawClip));
  // One frame has already run since the key press, hence the + 1. The tolerance of 1.5 frames
  // absorbs the rounding of a wait that is not a whole number of frames.
  EXPECT_NEAR(FramesUntilHand(true) + 1, d.drawWait / frameTime, 1.5f);
  // The draw flag stays up for about a second after the swap, and DoCombat refuses while it is up.
  // Pressing C sooner would not holster the weapon.
  Frames(static_cast<int>(1.0f / frameTime) + 2);
  EXPECT_FALSE(anim->isWeaponDraw);
  Tap("C");
  EXPECT_EQ(anim->mainState, MainState::Normal);
  Frames(1);
  EXPECT_TRUE(Playing(d.holsterClip));
  EXPECT_NEAR(FramesUntilHand(false) + 1, d.holsterWait / frameTime, 1.5f);
}

// The waits mirror those of the controller, so a change there has to be repeated here. Draw and
// holster times are listed separately because they can differ widely: the rifle comes out after
// 0.3 s but goes back after 1.2 s.
INSTANTIATE_TEST_SUITE_P(Weapons, DrawTest,
                         ::testing::Values(Draw{WeaponState::Sword, &HeroAnim::sword_Hand, &HeroAnim::sword_Holster,
                                                0.4f, 0.4f, "sword_draw", "sword_holster"},
                                           Draw{WeaponState::Bow, &HeroAnim::bow_Hand, &HeroAnim::bow_Holster, 0.3f,
                                                0.5f, "bow_draw", "bow_holster"},
                                           Draw{WeaponState::Rifle, &HeroAnim::rifle_Hand, &HeroAnim::rifle_Holster,
                                                0.3f, 1.2f, "rifle_draw", "rifle_holster"},
                                           Draw{WeaponState::Pistol, &HeroAnim::pistol_Hand, &HeroAnim::pistol_Holster,
                                                0.5f, 0.6f, "pistol_draw", "pistol_holster"}));

// Key and control part ways in the air. The key leaves the main state at Falling, while the
// control forces Combat and shows object 6 without the sword ever moving to the hand.
TEST_F(HeroAnimCombatTest, InTheAirCChangesOnlyTheMotorsModeButTheSwordControlStillDraws) {
  hero->GetTransform().SetPosition({0, 30, 0});
  anim->weaponState = WeaponState::Sword;
  Frames(2);
  Tap("C");
  EXPECT_EQ(motor->moveState, MoveState::CombatStance);
  EXPECT_EQ(anim->mainState, MainState::Falling);
  EXPECT_FALSE(anim->isWeaponDraw);
  anim->vytahnoutMec();
  EXPECT_EQ(anim->mainState, MainState::Combat);
  EXPECT_TRUE(LevelShown(6));
  // Well past the sword's 0.4 s wait, so a swap that was merely late would have been noticed.
  Frames(30);
  EXPECT_FALSE(Shown(&HeroAnim::sword_Hand));  // the sword objects did not swap
  EXPECT_TRUE(Shown(&HeroAnim::sword_Holster));
}

// ---- the sword control

TEST_F(HeroAnimCombatTest, TheSwordControlDrawsThenRestsForASecond) {
  Stand();
  anim->vytahnoutMec();
  EXPECT_TRUE(anim->zbran);
  EXPECT_EQ(anim->weaponState, WeaponState::Sword);
  EXPECT_EQ(anim->actionState, ActionState::DrawSword);
  EXPECT_EQ(anim->mainState, MainState::Combat);
  EXPECT_EQ(motor->moveState, MoveState::Normal);  // DoCombat had already gone to Combat
  EXPECT_TRUE(LevelShown(6));
  // The control is a toggle, so a second call that got through would turn zbran back to false. It
  // stays true because the control is still resting.
  anim->vytahnoutMec();  // not ready again yet
  EXPECT_TRUE(anim->zbran);
  // Half a second is just beyond the sword's 0.4 s wait, so the sword has reached the hand.
  Frames(static_cast<int>(0.5f / frameTime));
  EXPECT_TRUE(Shown(&HeroAnim::sword_Hand));
  EXPECT_TRUE(Leading() == "sword_draw" || Playing("sword_draw"));
}

TEST_F(HeroAnimCombatTest, TheSwordControlDuringADrawChangesTheStateButNotTheSwordObjects) {
  Stand();
  anim->vytahnoutMec();
  // The moment matters: the control rests for 1 s, while the draw lasts 0.4 s of waiting plus 1 s
  // of holding. Only between 1.0 and 1.4 s is the control ready with the draw still on, and the
  // two assertions confirm that the test has hit this gap.
  Frames(static_cast<int>(1.1f / frameTime));  // ready again; the draw holds until 1.4 s
  ASSERT_TRUE(anim->aktivace);
  ASSERT_TRUE(anim->isWeaponDraw);
  // Shows the attack object first, so that the sword control can be seen hiding it along with
  // object 6.
  anim->atttack();
  ASSERT_TRUE(LevelShown(5));
  anim->vytahnoutMec();
  EXPECT_FALSE(anim->zbran);
  EXPECT_FALSE(LevelShown(6));
  EXPECT_FALSE(LevelShown(5));
  EXPECT_EQ(anim->weaponState, WeaponState::None);
  EXPECT_EQ(anim->actionState, ActionState::None);
  EXPECT_EQ(anim->mainState, MainState::Normal);
  EXPECT_EQ(motor->moveState, MoveState::Normal);  // DoCombat refused and left the hero in Combat
  // Long enough for the draw to end and for a holstering to have happened, which shows that the
  // sword stays in the hand for good and not just for a moment.
  Frames(50);
  EXPECT_TRUE(Shown(&HeroAnim::sword_Hand));  // still in the hand
  EXPECT_FALSE(Shown(&HeroAnim::sword_Holster));
}

TEST_F(HeroAnimCombatTest, TheControlsDoNothingOnABeamOrWhileClimbing) {
  Stand();
  for (MainState s : {MainState::Balance, MainState::Climbing}) {
    // Set by hand and checked with no frame in between, so the motor has no chance to move the
    // hero out of the state.
    anim->mainState = s;
    anim->vytahnoutMec();
    anim->atttack();
    EXPECT_FALSE(anim->zbran);
    EXPECT_FALSE(LevelShown(5));
    EXPECT_EQ(anim->actionState, ActionState::None);
  }
}

// ---- combos

enum class Press { Fire1, Fire2, AttackControl };

// One press at one moment: where the combo stands, how far its clip has played, and what should
// follow. A press that must be ignored has expected equal to from and an empty told.
struct ComboCase {
  const char* name;
  WeaponState weapon;  // Sword: in Combat; others: on foot
  ActionState from;
  const char* clip;  // the action clip playing
  float clipTime;
  Press press;
  ActionState expected;
  Names told;  // to the weapon trail
};

class ComboTest : public HeroAnimCombatTest, public ::testing::WithParamInterface<ComboCase> {};

// Builds the middle of a combo directly instead of playing up to it, so that each step is tested
// apart from the steps before it.
TEST_P(ComboTest, AStepFollowsOnlyOnceItsWindowInTheClipIsOpen) {
  const ComboCase& c = GetParam();
  ListenAsTheTrail();
  anim->weaponState = c.weapon;
  Stand();
  if (c.weapon == WeaponState::Sword) anim->mainState = MainState::Combat;
  anim->actionState = c.from;
  // The controller times the action by the clip named in aC, so the name has to agree with the
  // clip that is started on the next line.
  anim->aC = c.clip;
  player->CrossFade(c.clip, 0.1f);
  Frames(1);
  // Set after the frame has run, since a frame would move the clip on from the wanted time.
  Clip(c.clip).time = c.clipTime;
  if (c.press == Press::AttackControl) {
    // The control acts within the call, whereas a key has to be held over a frame to be read. The
    // keys are released afterwards so that nothing stays pressed.
    anim->atttack();
  } else {
    Hold(c.press == Press::Fire1 ? "LeftControl" : "LeftAlt");
    Frames(1);
    Release(c.press == Press::Fire1 ? "LeftControl" : "LeftAlt");
  }
  EXPECT_EQ(anim->actionState, c.expected);
  EXPECT_EQ(Melee(), c.told);
}

// Paired times bracket each window: at 0.38 s the first right step holds and at 0.42 s it moves
// on, while the second holds at 0.48 s and moves on at 0.52 s. Changing sides needs no window, so
// a right press at 0.1 s into Attack_L2 starts Attack_R1 at once. The first left step sends the
// trail no message, unlike the first right one.
INSTANTIATE_TEST_SUITE_P(
    Windows, ComboTest,
    ::testing::Values(
        ComboCase{"rightStarts",
                  WeaponState::Sword,
                  ActionState::None,
                  "sword_idle",
                  0,
                  Press::Fire2,
                  ActionState::Attack_R1,
                  {"Atk_R1"}},
        ComboCase{"rightTooEarly",
                  WeaponState::Sword,
                  ActionState::Attack_R1,
                  "sword_slash3",
                  0.38f,
                  Press::Fire2,
                  ActionState::Attack_R1,
                  {}},
        ComboCase{"rightSecond",
                  WeaponState::Sword,
                  ActionState::Attack_R1,
                  "sword_slash3",
                  0.42f,
                  Press::Fire2,
                  ActionState::Attack_R2,
                  {"Atk_R2"}},
        ComboCase{"rightThirdTooEarly",
                  WeaponState::Sword,
                  ActionState::Attack_R2,
                  "sword_slash4",
                  0.48f,
                  Press::Fire2,
                  ActionState::Attack_R2,
                  {}},
        ComboCase{"rightThird",
                  WeaponState::Sword,
                  ActionState::Attack_R2,
                  "sword_slash4",
                  0.52f,
                  Press::Fire2,
                  ActionState::Attack_R3,
                  {"Atk_R3"}},
        ComboCase{"rightEndsAtThree",
                  WeaponState::Sword,
                  ActionState::Attack_R3,
                  "sword_slash5",
                  0.6f,
                  Press::Fire2,
                  ActionState::Attack_R3,
                  {}},
        ComboCase{"rightInterruptsLeft",
                  WeaponState::Sword,
                  ActionState::Attack_L2,
                  "sword_slash2",
                  0.1f,
                  Press::Fire2,
                  ActionState::Attack_R1,
                  {"Atk_R1"}},
        ComboCase{"leftStartsSilently",
                  WeaponState::Sword,
                  ActionState::None,
                  "sword_idle",
                  0,
                  Press::AttackControl,
                  ActionState::Attack_L1,
                  {}},
        ComboCase{"leftSecond",
                  WeaponState::Sword,
                  ActionState::Attack_L1,
                  "sword_slash1",
                  0.42f,
                  Press::AttackControl,
                  ActionState::Attack_L2,
                  {"Atk_L2"}},
        ComboCase{"leftThirdTooEarly",
                  WeaponState::Sword,
                  ActionState::Attack_L2,
                  "sword_slash2",
                  0.48f,
                  Press::AttackControl,
                  ActionState::Attack_L2,
                  {}},
        ComboCase{"leftThird",
                  WeaponState::Sword,
                  ActionState::Attack_L2,
                  "sword_slash2",
                  0.52f,
                  Press::AttackControl,
                  ActionState::Attack_L3,
                  {"Atk_L3"}},
        ComboCase{"leftInterruptsRight",
                  WeaponState::Sword,
                  ActionState::Attack_R2,
                  "sword_slash4",
                  0.1f,
                  Press::AttackControl,
                  ActionState::Attack_L1,
                  {}},
        ComboCase{
            "punch", WeaponState::Unarmed, ActionState::None, "idle", 0, Press::Fire1, ActionState::Unarmed_L1, {}},
        ComboCase{"punchTooEarly",
                  WeaponState::Unarmed,
                  ActionState::Unarmed_L1,
                  "unarmed_punch1",
                  0.38f,
                  Press::Fire1,
                  ActionState::Unarmed_L1,
                  {}},
        ComboCase{"punchTwice",
                  WeaponState::Unarmed,
                  ActionState::Unarmed_L1,
                  "unarmed_punch1",
                  0.42f,
                  Press::Fire1,
                  ActionState::Unarmed_L2,
                  {}},
        ComboCase{"punchRestarts",
                  WeaponState::Unarmed,
                  ActionState::Unarmed_L2,
                  "unarmed_punch2",
                  0.2f,
                  Press::Fire1,
                  ActionState::Unarmed_L1,
                  {}},
        ComboCase{"kickTwice",
                  WeaponState::Unarmed,
                  ActionState::Unarmed_R1,
                  "unarmed_kick1",
                  0.42f,
                  Press::Fire2,
                  ActionState::Unarmed_R2,
                  {}},
        ComboCase{"kickIgnoredAtTwo",
                  WeaponState::Unarmed,
                  ActionState::Unarmed_R2,
                  "unarmed_kick2",
                  0.2f,
                  Press::Fire2,
                  ActionState::Unarmed_R2,
                  {}},
        ComboCase{"kickAfterPunch",
                  WeaponState::Rifle,
                  ActionState::Unarmed_L1,
                  "unarmed_punch1",
                  0.1f,
                  Press::Fire2,
                  ActionState::Unarmed_R1,
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A step ends 0.1 s before its clip does. The log is emptied by the first check, so the second
// sees just the message that closes the step.
TEST_F(HeroAnimCombatTest, ASwordStepEndsNearTheEndOfItsClipAndTellsTheTrail) {
  ListenAsTheTrail();
  anim->weaponState = WeaponState::Sword;
  Stand();
  anim->mainState = MainState::Combat;
  Hold("LeftAlt");
  Frames(1);
  Release("LeftAlt");
  ASSERT_EQ(Melee(), Names{"Atk_R1"});
  int frames = 0;
  while (anim->actionState != ActionState::None && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, (Clip("sword_slash3").Length() - 0.1f) / frameTime, 2);
  EXPECT_EQ(Melee(), Names{"None"});
}

// The same press as in the test above, but without ListenAsTheTrail. The weapon and the stance are
// right, so the missing listener is what keeps the attack from starting.
TEST_F(HeroAnimCombatTest, WithoutATrailListeningTheRightComboIsOff) {
  anim->weaponState = WeaponState::Sword;
  Stand();
  anim->mainState = MainState::Combat;
  Hold("LeftAlt");
  Frames(1);
  EXPECT_EQ(anim->actionState, ActionState::None);
}

class AttackOnFootTest : public HeroAnimCombatTest, public ::testing::WithParamInterface<WeaponState> {};

// On foot no sword clip plays; the action ends by the clip held in aC (here the idle clip),
// also when no weapon is selected, so the hero never stays held at the attack's crawl.
TEST_P(AttackOnFootTest, TheAttackControlOnFootEndsByTheClipInHand) {
  anim->weaponState = GetParam();
  Stand();
  ASSERT_EQ(anim->aC, "idle");
  anim->atttack();
  EXPECT_EQ(anim->actionState, ActionState::Attack_L1);
  // The idle clip was already running when the attack came, so its elapsed time is taken off. With
  // a 2 s clip at 0.5 s, for example, 1.4 s would remain.
  const float left = Clip("idle").Length() - 0.1f - Clip("idle").time;
  int frames = 0;
  bool slashed = false, shownAfterOneSecond = false;
  while (anim->actionState != ActionState::None && frames < 300) {
    Frames(1);
    ++frames;
    slashed = slashed || Playing("sword_slash1");
    // Sampled shortly before the attack object's second is up. If the action ends before frame 45
    // no sample is taken, which the check after the loop allows for.
    if (frames == 45) shownAfterOneSecond = LevelShown(5);
    // Whenever the motor is being given a speed during the attack, it has to be the crawl of 0.2.
    EXPECT_FALSE(motor->getsSpeed && motor->curSpeed != 0.2f);
  }
  EXPECT_NEAR(frames, left / frameTime, 2);
  EXPECT_FALSE(slashed);
  EXPECT_TRUE(shownAfterOneSecond || frames < 45);
  // Enough to outlast the object's second even if the action ended almost at once.
  Frames(60);
  EXPECT_FALSE(LevelShown(5));
}

INSTANTIATE_TEST_SUITE_P(Weapons, AttackOnFootTest, ::testing::Values(WeaponState::Unarmed, WeaponState::None));

// The second attack must restart the timer. At 80 frames after the first attack the object is
// still shown, because only 40 have passed since the second; at 55 frames after the second it is
// gone.
TEST_F(HeroAnimCombatTest, RepeatedAttacksKeepTheAttackObjectShownUntilASecondAfterTheLast) {
  Stand();
  anim->atttack();
  Frames(40);
  anim->atttack();
  Frames(40);
  EXPECT_TRUE(LevelShown(5));
  Frames(15);
  EXPECT_FALSE(LevelShown(5));
}

// ---- unarmed actions by key

TEST_F(HeroAnimCombatTest, ActionKeysPlayTheirClipsAndHoldTheHeroStill) {
  struct Key {
    const char* key;
    ActionState action;
    const char* clip;
  };
  const Key keys[] = {{"T", ActionState::ThrowShuriken, "throw_shuriken"},
                      {"B", ActionState::PullLever, "pull_lever"},
                      {"N", ActionState::PushButton, "push_button"},
                      {"G", ActionState::Dance1, "dance_1"},
                      {"H", ActionState::Dance2, "dance_2"},
                      {"J", ActionState::Dance3, "dance_3"}};
  anim->weaponState = WeaponState::Unarmed;
  Stand();
  // The keys share one hero, so the inner loop lets each action finish before the next key is
  // tried. If one never ends, the loop stops at 300 frames and the last check names the key.
  for (const Key& k : keys) {
    Tap(k.key);
    EXPECT_EQ(anim->actionState, k.action) << k.key;
    EXPECT_EQ(anim->aC, k.clip);
    Frames(1);
    EXPECT_TRUE(motor->getsSpeed);
    // Throwing lets the hero creep at 0.1, while the other five actions stop him completely.
    EXPECT_FLOAT_EQ(motor->curSpeed, k.action == ActionState::ThrowShuriken ? 0.1f : 0.0f) << k.key;
    for (int i = 0; i < 300 && anim->actionState != ActionState::None; ++i) Frames(1);
    EXPECT_EQ(anim->actionState, ActionState::None) << k.key;
  }
}

TEST_F(HeroAnimCombatTest, ARepeatedActionPlaysInFullEachTime) {
  anim->weaponState = WeaponState::Unarmed;
  Stand();
  for (int round = 0; round < 3; ++round) {
    Tap("LeftControl");
    int frames = 0;
    while (anim->actionState != ActionState::None && frames < 300) {
      Frames(1);
      ++frames;
    }
    // The full length is expected in every round. A clip that resumed at its old position near the
    // end would finish the second punch after very few frames.
    EXPECT_NEAR(frames, (Clip("unarmed_punch1").Length() - 0.1f) / frameTime, 2) << round;
    Frames(30);  // the punch has faded out and stopped by now
    EXPECT_FALSE(Playing("unarmed_punch1")) << round;
  }
}

// None differs from Unarmed here: with Unarmed the same keys throw, dance and punch.
TEST_F(HeroAnimCombatTest, WithNoWeaponSelectedTheActionKeysDoNothing) {
  Stand();
  ASSERT_EQ(anim->weaponState, WeaponState::None);
  for (const char* key : {"T", "G"}) Tap(key);
  Hold("LeftControl");
  Frames(1);
  EXPECT_EQ(anim->actionState, ActionState::None);
}

}  // namespace
}  // namespace sg
