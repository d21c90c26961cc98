#include <gtest/gtest.h>

#include <cmath>

#include "hero/HeroFixture.h"

namespace sg {
namespace {

using HeroMotorTouchTest = test::HeroFixture;

// One touch, end to end: the pad's forward button, the HUD, the motor and real physics.
TEST_F(HeroMotorTouchTest, HoldingForwardPushesSettlesAndReleasingStopsDead) {
  hero->GetTransform().SetRotation(Euler(0, 30, 0));
  const Vector3 forward = hero->GetTransform().Forward();
  // Settle on the ground: a hero placed there lands first, and landing holds it still.
  HeroAnim* anim = hero->GetComponent<HeroAnim>();
  for (int i = 0; i < 100 && (i < 5 || (anim && anim->mainState != HeroAnim::MainState::Normal)); ++i) Frames(1);
  ASSERT_TRUE(motor->grounded);
  ASSERT_LT(Magnitude(Flat(Velocity())), 1e-4f);

  Finger(0, "HUD/Pad1/Forward", TouchPhase::Began);
  Frames(1);  // the toolkit calls guiskript.forward in this frame's per-frame pass
  EXPECT_EQ(hud->InputGetAxis("Vertical"), 1);

  // Each step: a velocity change of 0.7 m/s along the hero's forward axis, then drag 6.5.
  const float keep = 1 - 6.5f * frameTime;
  float expected = 0;
  for (int step = 0; step < 10; ++step) {
    Frames(1);
    expected = (expected + 0.7f) * keep;
    Vector3 v = Flat(Velocity());
    EXPECT_NEAR(Magnitude(v), expected, 1e-3f) << "step " << step;
    EXPECT_NEAR(Dot(Normalized(v), forward), 1, 1e-4f) << "step " << step;
  }
  EXPECT_FLOAT_EQ(body->Drag(), 6.5f);

  Frames(150);
  const float settled = 0.7f * keep / (1 - keep);  // v = (v + 0.7) · keep
  EXPECT_NEAR(Magnitude(Flat(Velocity())), settled, 1e-3f);
  EXPECT_NEAR(settled, 4.685f, 1e-3f);

  Finger(0, "HUD/Pad1/Forward", TouchPhase::Ended);
  Frames(1);  // released in this frame's per-frame pass
  EXPECT_GT(Magnitude(Flat(Velocity())), 4.0f);
  Frames(1);  // the next physics step finds no input
  EXPECT_LT(Magnitude(Flat(Velocity())), 1e-4f);
  Vector3 stoppedAt = hero->GetTransform().Position();
  Frames(10);
  EXPECT_LT(Distance(Flat(hero->GetTransform().Position()), Flat(stoppedAt)), 1e-4f);
  EXPECT_TRUE(motor->grounded);
}

}  // namespace
}  // namespace sg
