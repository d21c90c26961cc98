/*
 * Checks a trigger that works out an object's speed from where it was in one frame and where it is
 * in the next. A first frame records the ball's position, the test moves the ball, and a second
 * frame measures it. The fixture steps the world by 0.25 s, so the limit of 10 m/s equals 2.5 m
 * per frame. The marker left at a fast object is then followed until it expires.
 */
#include "TriggerFixture.h"
#include "ai/triggers/SpeedExceededTrigger.h"

namespace sg::test {
namespace {

// A ball tagged "Ball" moves by `perFrame` every quarter second; the trigger on the agent watches
// balls within 10 m at 10 m/s and leaves markers tagged "Noise".
class SpeedExceededTest : public TriggerTest {
 protected:
  // Runs after the member initialisers, so Wire has already put the trigger on the enemy and into
  // Idle's list.
  SpeedExceededTest() {
    speed.speedThreshold = 10;
    speed.speedObjectsTag = "Ball";
    speed.seekObjectTag = "Noise";
    speed.keepSeekObjectAliveDuration = 1;
  }
  void Frame() { world.Step(step); }
  std::vector<SceneObject*> Markers() const { return world.FindObjectsWithTag("Noise"); }

  static constexpr float step = 0.25f;
  SpeedExceededTrigger& speed = Wire<SpeedExceededTrigger>();
  SceneObject& ball = MakeTarget("Ball", {2, 0, 0}, "Ball");
};

struct SpeedCase {
  const char* name;
  Vector3 start;
  Vector3 perFrame;
  bool fires;
};
class SpeedCaseTest : public SpeedExceededTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedCaseTest, FiresAsTheTableSays) {
  const SpeedCase& c = GetParam();
  ball.GetTransform().SetPosition(c.start);
  fsm->initialState = &idle;
  enemy.SetActive(true);
  Frame();
  ASSERT_FALSE(Fired()) << "never on the first look";
  ball.GetTransform().SetPosition(c.start + c.perFrame);
  Frame();
  EXPECT_EQ(Fired(), c.fires);
  EXPECT_EQ(Markers().size(), c.fires ? 1u : 0u);
}
// The third ball also covers 3 m in 0.25 s, which is 12 m/s, but it ends 12 m away, outside the 10
// m range, so speed alone is not enough.
INSTANTIATE_TEST_SUITE_P(Triggers, SpeedCaseTest,
                         ::testing::Values(SpeedCase{"Fast", {2, 0, 0}, {3, 0, 0}, true},   // 12 m/s
                                           SpeedCase{"Slow", {2, 0, 0}, {2, 0, 0}, false},  // 8 m/s
                                           SpeedCase{"FastButFarAway", {9, 0, 0}, {3, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeedExceededTest, TheMarkerFollowsTheFastObjectUntilItsTimeIsUp) {
  fsm->initialState = &idle;
  enemy.SetActive(true);
  Frame();
  ball.GetTransform().SetPosition({5, 0, 0});
  Frame();
  ASSERT_TRUE(Fired());
  ASSERT_EQ(Markers().size(), 1u);
  SceneObject* marker = Markers()[0];
  EXPECT_EQ(marker->name, "Speed Seek Object");
  EXPECT_EQ(marker->GetTransform().Position(), Vector3(5, 0, 0));
  ball.GetTransform().SetPosition({6, 0, 0});
  Frame();
  EXPECT_EQ(marker->GetTransform().Position(), Vector3(6, 0, 0));
  world.Destroy(&ball);
  Frame();
  EXPECT_EQ(Markers().size(), 1u) << "a marker outlives the fast object";
  EXPECT_EQ(Markers()[0]->GetTransform().Position(), Vector3(6, 0, 0));
  // The marker was made in the second frame, at 0.5 s, with 1 s to live. The clock now stands at
  // 1.0 s, and three more frames take it to 1.75 s, past the end at 1.5 s.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(Markers().empty()) << "gone a second after it was made";
}

TEST_F(SpeedExceededTest, EnteringTheStateForgetsWhereObjectsWere) {
  Start();
  // FiresNextFrame enters Idle again before it ticks, so this 5 m jump falls before the new
  // starting position is recorded.
  ball.GetTransform().SetPosition({7, 0, 0});
  EXPECT_FALSE(FiresNextFrame()) << "the move before the entry is not seen";
  EXPECT_NEAR(speed.previousCheckTime, world.time.GameTime(), 1e-6);
}

}  // namespace
}  // namespace sg::test
