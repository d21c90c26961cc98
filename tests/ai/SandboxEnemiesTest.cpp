#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ai/AIBehaviors.h"
#include "ai/FollowState.h"
#include "ai/HelpState.h"
#include "ai/OffMeshLinkState.h"
#include "ai/PatrolState.h"
#include "platform/core/World.h"

namespace sg::test {
namespace {

// The sandbox's enemy area, with the hero put away at the north fence unless a test brings it.
class SandboxEnemiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("sandbox", &error)) << error;
    hero = world.FindByPath("Hero");
    ASSERT_NE(hero, nullptr);
    PutHero({0, 0, 55});
  }
  static WorldOptions Options() {
    WorldOptions o;
    o.contentRoot = std::filesystem::path(SG_SOURCE_DIR) / "content";
    return o;
  }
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
    for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
      if (done()) return true;
      world.Step(frame);
    }
    return done();
  }
  static std::string StateOf(const AIBehaviors& fsm) { return fsm.currentState ? fsm.currentState->name : ""; }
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
  Vector3 ahead = body.Position() + body.Forward() * 9.0f;
  PutHero({ahead.x, 0, ahead.z});
  ASSERT_TRUE(Until([&] { return StateOf(sentry) == "Follow"; }, 2)) << "it never saw the hero";
  EXPECT_TRUE(Until([&] { return Apart(sentry, hero->GetTransform().Position()) < 1.5f; }, 5)) << "it never caught up";
  EXPECT_EQ(sentry.GetState<FollowState>()->curFollowMode, FollowMode::Chase);
  PutHero({0, 0, 55});
  EXPECT_TRUE(Until([&] { return StateOf(sentry) == "Patrol"; }, 6)) << "it never gave up";
}

TEST_F(SandboxEnemiesTest, ACalledAllyWalksOverToTheCaller) {
  AIBehaviors& guard = Enemy("Camp/Guard");
  AIBehaviors& captain = Enemy("Camp/Captain");
  Frames(5);
  // What the caller's call for help does: the ally's help state gets the caller's place.
  auto* help = guard.GetState<HelpState>();
  Vector3 caller = captain.GetTransform().Position();
  help->helpPoint = {caller.x, guard.GetTransform().Position().y, caller.z};
  guard.ChangeActiveState(help);
  float start = Apart(guard, caller);
  ASSERT_GT(start, 5);
  ASSERT_TRUE(Until([&] { return StateOf(guard) == "Idle"; }, 6)) << "it never got there";
  EXPECT_LT(Apart(guard, caller), help->withinHelpPointDistance + 0.05f);
}

TEST_F(SandboxEnemiesTest, TheLookoutFleesFromTheHeroUntilFarEnough) {
  AIBehaviors& lookout = Enemy("Lookout");
  Frames(5);
  Vector3 at = lookout.GetTransform().Position();
  PutHero({at.x + 3, 0, at.z + 2});
  ASSERT_TRUE(Until([&] { return StateOf(lookout) == "Flee"; }, 1));
  ASSERT_TRUE(Until([&] { return StateOf(lookout) != "Flee"; }, 10)) << "it never stopped fleeing";
  EXPECT_GT(Apart(lookout, hero->GetTransform().Position()), 14);
}

TEST_F(SandboxEnemiesTest, TheJumperCrossesTheGapAndTheDropLandingOnTheLinksEnds) {
  AIBehaviors& jumper = Enemy("Jumper");
  auto* jump = jumper.GetState<OffMeshLinkState>();
  std::vector<Vector3> landings;
  jumper.onStateChanged.Add([&](BaseState*, BaseState* before) {
    if (before == jump) landings.push_back(jumper.GetTransform().Position());
  });
  ASSERT_TRUE(Until([&] { return landings.size() == 2; }, 30)) << landings.size() << " landings";
  EXPECT_LT(Distance(landings[0], {1, 1.2f, -18}), 1e-3f) << "across the gap, on the link's end";
  EXPECT_LT(Distance(landings[1], {8, 0, -18}), 1e-3f) << "down the drop, on the link's end";
  EXPECT_EQ(StateOf(jumper), "Patrol") << "and back on its route";
  Frames(60);
  EXPECT_NEAR(jumper.GetTransform().Position().y, 0, 0.01f);
}

}  // namespace
}  // namespace sg::test
