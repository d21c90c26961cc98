/*
 * Steps a small scene at 0.02 s a frame and samples what PickupMotion does to it. One test follows
 * the visual's local height, the other the glint's active flag and scale. The expected limits are
 * read from the component's own fields, not copied as numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fx/PickupMotion.h"
#include "platform/core/World.h"

namespace sg::test {
namespace {

// A pickup's visual 1 m above its root at the origin, with a glint below it.
class PickupMotionTest : public ::testing::Test {
 protected:
  PickupMotionTest() {
    SceneObject& root = world.CreateObject("HVEZDA");
    visual = &world.CreateObject("Visual", &root.GetTransform());
    visual->GetTransform().SetLocalPosition({0, 1, 0});
    glint = &world.CreateObject("Glint", &visual->GetTransform());
    motion = visual->AddComponent<PickupMotion>();
    motion->glint = glint;
  }

  static constexpr float frameTime = 0.02f;
  World world;
  SceneObject* visual = nullptr;
  SceneObject* glint = nullptr;
  PickupMotion* motion = nullptr;
};

TEST_F(PickupMotionTest, BobsAboutWhereItWasPlacedAndNoFurther) {
  // Both start values lie outside the heights expected around 1, so the first frame replaces them.
  float low = 10, high = -10;
  for (int i = 0; i < 200; ++i) {  // four seconds: more than two periods
    world.Step(frameTime);
    float y = visual->GetTransform().LocalPosition().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_NEAR(high, 1 + motion->bobHeight, 0.01f);
  EXPECT_NEAR(low, 1 - motion->bobHeight, 0.01f);
  EXPECT_EQ(visual->GetTransform().LocalPosition().x, 0);
}

TEST_F(PickupMotionTest, GlintsBrieflyOnceEveryInterval) {
  int shown = 0, flashes = 0;
  bool was = false;
  float biggest = 0;
  const int frames = static_cast<int>(motion->glintEvery * 3 / frameTime);
  for (int i = 0; i < frames; ++i) {
    world.Step(frameTime);
    bool now = glint->ActiveSelf();
    shown += now;
    // Counts only the change from hidden to shown, so a flash that lasts several frames adds one.
    flashes += now && !was;
    was = now;
    if (now) biggest = std::max(biggest, glint->GetTransform().LocalScale().x);
  }
  // Three intervals are watched; a flash lost or gained at the ends of the run still passes.
  EXPECT_GE(flashes, 2);
  EXPECT_LE(flashes, 4);
  // Shown for about glintLength of every glintEvery.
  EXPECT_NEAR(shown * frameTime / 3, motion->glintLength, 0.05f);
  EXPECT_NEAR(biggest, motion->glintSize, 0.05f);
}

}  // namespace
}  // namespace sg::test
