/*
 * Plays the real sandbox scene and judges its enemies by what comes out: state names, positions
 * and life points. The base fixture loads the level and parks the hero, and a test then places the
 * hero to provoke an enemy and steps the world until the expected state appears or time runs out.
 * The fight fixture adds the hero's animation component, leaves one enemy active and logs each
 * state it enters. Tests run a few frames before reading positions, and place the hero relative to
 * where the enemy then stands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "ai/combat/AttackState.h"
#include "ai/combat/HelpState.h"
#include "ai/combat/Projectile.h"
#include "ai/core/AIBehaviors.h"
#include "ai/states/FollowState.h"
#include "ai/states/OffMeshLinkState.h"
#include "ai/states/PatrolState.h"
#include "hero/HeroAnim.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/World.h"

namespace sg::test {
namespace {

// The sandbox's enemy area, with the hero put away at the north fence unless a test brings it.
class SandboxEnemiesTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use the hero without
  // checking it.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("sandbox", &error)) << error;
    hero = world.FindByPath("Hero");
    ASSERT_NE(hero, nullptr);
    PutHero({0, 0, 55});
  }
  // Static because it runs while the world member is being initialized. The path is built from the
  // source directory, so the tests do not depend on where they are started.
  static WorldOptions Options() {
    WorldOptions o;
    o.contentRoot = std::filesystem::path(SG_SOURCE_DIR) / "content";
    return o;
  }
  // Paths are relative to the Enemies object: "Camp/Guard" finds "Enemies/Camp/Guard".
  AIBehaviors& Enemy(const std::string& path) {
    SceneObject* o = world.FindByPath("Enemies/" + path);
    EXPECT_NE(o, nullptr) << path;
    return *o->GetComponent<AIBehaviors>();
  }
  void PutHero(const Vector3& at) { hero->GetTransform().SetPosition(at); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(frame);
  }
  // Frames until `done` holds, at most `seconds` of game time; false if it never did.
  template <class F>
  bool Until(F done, float seconds) {
    // The condition is tested before each step and once more after the last. One that already
    // holds costs no frame, and one that comes true on the final step still counts. Two seconds at
    // 0.04 s a frame are 50 steps.
    for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
      if (done()) return true;
      world.Step(frame);
    }
    return done();
  }
  // Gives an empty name when there is no current state, so comparing with a state's name is simply
  // false.
  static std::string StateOf(const AIBehaviors& fsm) { return fsm.currentState ? fsm.currentState->name : ""; }
  // Distance over the ground only; a difference in height does not count.
  static float Apart(const AIBehaviors& a, const Vector3& b) {
    Vector3 p = a.GetTransform().Position();
    return std::hypot(p.x - b.x, p.z - b.z);
  }

  static constexpr float frame = 0.04f;  // two physics steps a frame: the level's frames are dear under the sanitizers
  World world{Options()};
  SceneObject* hero = nullptr;
};

TEST_F(SandboxEnemiesTest, TheSentryWalksItsRouteInOrder) {
  AIBehaviors& sentry = Enemy("Sentry");
  auto* patrol = sentry.GetState<PatrolState>();
  ASSERT_EQ(patrol->patrolPoints.size(), 4u);
  patrol->movementSpeed = 3;  // a brisk round
  std::vector<int> visited;
  // A point is noted only when it differs from the last one noted, so the list is the order of
  // targets, not one entry per frame. It begins with 1 because the sentry is already bound for
  // point 1 after the first frame, and point 0 closes the round. The limit is 600 frames, or 24 s.
  for (int i = 0; i < 600 && visited.size() < 4; ++i) {
    Frames(1);
    if (visited.empty() || visited.back() != patrol->currentPatrolPoint) visited.push_back(patrol->currentPatrolPoint);
    ASSERT_EQ(StateOf(sentry), "Patrol");
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_NEAR(sentry.GetTransform().Position().y, 0, 0.01f) << "it walks on the ground";
}

TEST_F(SandboxEnemiesTest, TheSentrySeesTheHeroChasesItAndGoesBackToItsRoute) {
  AIBehaviors& sentry = Enemy("Sentry");
  Frames(30);
  Transform& body = sentry.GetTransform();
  // Taken after 1.2 s of patrol, from the way the sentry faces at that moment, so the hero appears
  // right in its view.
  Vector3 ahead = body.Position() + body.Forward() * 9.0f;
  PutHero({ahead.x, 0, ahead.z});
  ASSERT_TRUE(Until([&] { return StateOf(sentry) == "Follow"; }, 2)) << "it never saw the hero";
  EXPECT_TRUE(Until([&] { return Apart(sentry, hero->GetTransform().Position()) < 1.5f; }, 5)) << "it never caught up";
  EXPECT_EQ(sentry.GetState<FollowState>()->curFollowMode, FollowMode::Chase);
  PutHero({0, 0, 55});
  EXPECT_TRUE(Until([&] { return StateOf(sentry) == "Patrol"; }, 6)) << "it never gave up";
}

TEST_F(SandboxEnemiesTest, TheCaptainCallsTheCampAndTheGuardsWalkOver) {
  AIBehaviors& captain = Enemy("Camp/Captain");
  AIBehaviors& guard = Enemy("Camp/Guard");
  AIBehaviors& archer = Enemy("Camp/Archer");
  Frames(5);
  // The guards look away, so that the captain alone sees the hero.
  for (AIBehaviors* g : {&guard, &archer}) g->GetTransform().SetRotation(Euler(0, 180, 0));
  // Remembered before the hero appears, so the guards' walk is measured to where the captain stood
  // when it called, even if it moves later.
  Vector3 caller = captain.GetTransform().Position();
  PutHero(caller + captain.GetTransform().Forward() * 10.0f);
  ASSERT_TRUE(Until([&] { return StateOf(captain) == "CallForHelp"; }, 2)) << "it never saw the hero";
  // Checked with no frame in between: when the captain is seen in its calling state, both guards
  // must already have answered.
  EXPECT_EQ(StateOf(guard), "Help");
  EXPECT_EQ(StateOf(archer), "Help");
  // With the hero gone, nothing on the way can draw the guard from Help into another state.
  PutHero({0, 0, 55});
  float start = Apart(guard, caller);
  // Makes sure the guard has a real distance to cover; otherwise the arrival check below could
  // pass without a step being walked.
  ASSERT_GT(start, 5);
  ASSERT_TRUE(Until([&] { return StateOf(guard) == "Idle"; }, 6)) << "it never got there";
  EXPECT_LT(Apart(guard, caller), guard.GetState<HelpState>()->withinHelpPointDistance + 0.05f);
}

TEST_F(SandboxEnemiesTest, TheLookoutFleesFromTheHeroUntilFarEnough) {
  AIBehaviors& lookout = Enemy("Lookout");
  Frames(5);
  Vector3 at = lookout.GetTransform().Position();
  // About 3.6 m away (3 and 2 m along the axes), while the flight has to end more than 14 m from
  // the hero.
  PutHero({at.x + 3, 0, at.z + 2});
  ASSERT_TRUE(Until([&] { return StateOf(lookout) == "Flee"; }, 1));
  ASSERT_TRUE(Until([&] { return StateOf(lookout) != "Flee"; }, 10)) << "it never stopped fleeing";
  EXPECT_GT(Apart(lookout, hero->GetTransform().Position()), 14);
}

TEST_F(SandboxEnemiesTest, TheJumperCrossesTheGapAndTheDropLandingOnTheLinksEnds) {
  AIBehaviors& jumper = Enemy("Jumper");
  auto* jump = jumper.GetState<OffMeshLinkState>();
  std::vector<Vector3> landings;
  // Reads the position at the very moment the jump state is left, before the jumper can walk on,
  // which is what allows a tolerance of a millimetre.
  jumper.onStateChanged.Add([&](BaseState*, BaseState* before) {
    if (before == jump) landings.push_back(jumper.GetTransform().Position());
  });
  ASSERT_TRUE(Until([&] { return landings.size() == 2; }, 30)) << landings.size() << " landings";
  EXPECT_LT(Distance(landings[0], {1, 1.2f, -18}), 1e-3f) << "across the gap, on the link's end";
  EXPECT_LT(Distance(landings[1], {8, 0, -18}), 1e-3f) << "down the drop, on the link's end";
  EXPECT_EQ(StateOf(jumper), "Patrol") << "and back on its route";
  // Another 2.4 s of walking, to show that the body stays on the ground after the drop.
  Frames(60);
  EXPECT_NEAR(jumper.GetTransform().Position().y, 0, 0.01f);
}

// --- Fights ----------------------------------------------------------------------------------

// One enemy of the area against the real hero, its clips, its sword and its life points.
class SandboxFightTest : public SandboxEnemiesTest {
 protected:
  void SetUp() override {
    // Must come first: it loads the scene and finds the hero that the next line uses.
    SandboxEnemiesTest::SetUp();
    anim = hero->GetComponent<HeroAnim>();
    ASSERT_NE(anim, nullptr);
  }
  // The enemy at `path`, with every other enemy switched off.
  AIBehaviors& Only(const std::string& path) {
    // The others are switched off so that they can neither join the fight nor be called into it.
    // The log starts with this call, so states entered earlier are missing from it, and leaving
    // for no state is logged as an empty name.
    AIBehaviors& enemy = Enemy(path);
    for (AIBehaviors* other : world.FindObjectsOfType<AIBehaviors>())
      if (other != &enemy) other->Owner().SetActive(false);
    enemy.onStateChanged.Add([this](BaseState* now, BaseState*) { visited.push_back(now ? now->name : ""); });
    return enemy;
  }
  // The hero stands `distance` in front of the enemy, facing it.
  void Face(const AIBehaviors& enemy, float distance) {
    // Uses the enemy's heading at the time of the call, so a test must call it again to stay in
    // front of an enemy that turns. Both the hero and the point it looks at are at height 0, which
    // keeps the hero upright.
    Transform& e = enemy.GetTransform();
    Vector3 at = e.Position() + e.Forward() * distance;
    PutHero({at.x, 0, at.z});
    hero->GetTransform().LookAt({e.Position().x, 0, e.Position().z});
  }
  bool Visited(const std::string& state) const {
    return std::find(visited.begin(), visited.end(), state) != visited.end();
  }
  HeroAnim* anim = nullptr;
  std::vector<std::string> visited;
};

TEST_F(SandboxFightTest, TheSentrysBlowsLandAtTheirClipPointThenItDefendsAndAPassiveHeroDies) {
  AIBehaviors& sentry = Only("Sentry");
  auto* attack = sentry.GetState<AttackState>();
  Frames(5);
  Face(sentry, 1.5f);
  std::vector<int> lifePoints{anim->zivoty};
  // In a clip of one second, a frame of 0.04 s advances the position by 0.04. With the 0.01 of
  // slack, a blow may be seen at most 0.05 past the attack point.
  float clipLength = 1.0f;  // attack1
  // Each pass waits for the next change in life points, so two blows counted as one would show up
  // as a step of 10 instead of 5.
  while (lifePoints.size() < 5) {
    ASSERT_TRUE(Until([&] { return anim->zivoty != lifePoints.back(); }, 6)) << "blow " << lifePoints.size();
    lifePoints.push_back(anim->zivoty);
    // The position read in the frame of the blow: at the point, or past it by at most one frame.
    EXPECT_GE(attack->previousSamplePosition, attack->attackPoint);
    EXPECT_LT(attack->previousSamplePosition, attack->attackPoint + frame / clipLength + 0.01f);
  }
  EXPECT_EQ(lifePoints, (std::vector<int>{100, 95, 90, 85, 80}));
  EXPECT_EQ(StateOf(sentry), "Defend") << "the fourth blow is followed by a guard";
  EXPECT_TRUE(sentry.isDefending);
  // At 5 points a blow, two more blows are enough, which keeps the wait short. The hero's death is
  // recognised by game time being stopped.
  anim->zivoty = 10;
  ASSERT_TRUE(Until([&] { return world.time.TimeScale() == 0; }, 12)) << "the hero never died";
  EXPECT_EQ(anim->zivoty, 0);
}

// The hero wins with its sword combo; the enemy reacts to the hits and dies.
TEST_F(SandboxFightTest, TheHerosSwordComboHurtsAndKillsTheSwordFighter) {
  AIBehaviors& sentry = Only("Sentry");
  anim->zivoty = 1000;  // it is the enemy's death this test is after
  Frames(5);
  Face(sentry, 1.2f);
  anim->vytahnoutMec();
  Frames(40);  // the sword is drawn
  float health = sentry.health;
  std::vector<float> losses;
  // Up to 1500 frames, or 60 s, with an attack asked for every 11 frames (0.44 s).
  for (int i = 0; i < 1500 && StateOf(sentry) != "Dead"; ++i) {
    Face(sentry, 1.1f);  // the hero stands its ground
    if (i % 11 == 0) anim->atttack();
    Frames(1);
    // Compares health from one frame to the next. A swing that counted twice in a frame would give
    // a loss of 20 and fail the check below.
    if (sentry.health != health) losses.push_back(health - sentry.health);
    health = sentry.health;
  }
  ASSERT_EQ(StateOf(sentry), "Dead");
  EXPECT_LE(sentry.health, 0);
  for (float loss : losses) EXPECT_FLOAT_EQ(loss, 10) << "one blade hit at a time";
  EXPECT_TRUE(Visited("GotHit"));
  // Taken while the body still exists; the handle turns false once the object is destroyed. After
  // that, the plain reference to the sentry must not be used.
  Ref<SceneObject> body(&sentry.Owner());
  Frames(static_cast<int>(9 / frame));
  EXPECT_FALSE(body) << "the body is removed a while after death";
}

// Only the blade hurts: punches and kicks land on the enemy's hit volume and cost it nothing.
TEST_F(SandboxFightTest, FistsAndFeetDoNotHurtTheSwordFighter) {
  AIBehaviors& sentry = Only("Sentry");
  anim->zivoty = 1000;
  Frames(5);
  anim->weaponState = HeroAnim::WeaponState::Unarmed;  // the fists selected
  std::vector<std::string> played;
  // Ends early if the enemy loses health, and otherwise goes on for 24 s.
  for (int i = 0; i < 600 && sentry.health == 100; ++i) {
    Face(sentry, 1.1f);
    // The two keys take turns: LeftControl on frames 0, 22, 44 and LeftAlt on 11, 33, 55. Both are
    // released after the frame, so that the next press is a new one.
    if (i % 11 == 0) world.input.PressKey(i % 22 == 0 ? "LeftControl" : "LeftAlt");
    Frames(1);
    world.input.ReleaseKey("LeftControl");
    world.input.ReleaseKey("LeftAlt");
    for (const char* clip : {"unarmed_punch1", "unarmed_kick1"})
      if (hero->GetComponent<ClipPlayer>()->IsPlaying(clip) &&
          std::find(played.begin(), played.end(), clip) == played.end())
        played.push_back(clip);
  }
  // Without this, full health would prove nothing, since it would also be the result if no blow
  // had ever been thrown.
  EXPECT_EQ(played.size(), 2u) << "both punches and kicks were thrown";
  EXPECT_FLOAT_EQ(sentry.health, 100);
  EXPECT_FALSE(Visited("GotHit"));
}

// The lookout's first arrow, at a hero that stands or steps out of its way.
struct ShotCase {
  const char* name;
  bool stepsAside;
  // What the hero has left out of 100 once the arrow is gone.
  int lifePoints;
};
class ArrowTest : public SandboxFightTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ArrowTest, TheArchersArrowHitsAStandingHeroAndMissesOneThatMoves) {
  AIBehaviors& lookout = Only("Lookout");
  Frames(5);
  Face(lookout, 10);
  ASSERT_TRUE(Until([&] { return !world.FindObjectsOfType<Projectile>().empty(); }, 6)) << "it never shot";
  // Follows the first arrow alone, through a handle that turns false when the arrow is removed.
  Ref<SceneObject> arrow(&world.FindObjectsOfType<Projectile>().front()->Owner());
  // The hero moves 3 m only after the arrow is in the air, so the miss shows that the arrow does
  // not follow its target.
  if (GetParam().stepsAside) PutHero(hero->GetTransform().Position() + Vector3(3, 0, 0));
  // The arrow goes away whether it hits or misses, so both cases can wait for that. Life points
  // are read right then, before a later arrow can change them.
  ASSERT_TRUE(Until([&] { return !arrow; }, 3));
  EXPECT_EQ(anim->zivoty, GetParam().lifePoints);
}
// One arrow costs 5 points, hence 95 for the hit and an untouched 100 for the miss.
INSTANTIATE_TEST_SUITE_P(Fights, ArrowTest,
                         ::testing::Values(ShotCase{"Hits", false, 95}, ShotCase{"Misses", true, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sg::test
