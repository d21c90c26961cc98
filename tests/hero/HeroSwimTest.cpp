#include "SandboxFixture.h"
#include "platform/animation/ClipPlayer.h"

namespace sg::test {
namespace {

using MainState = HeroAnim::MainState;

constexpr float surface = 5.5f;  // top of the sandbox's water volume

class HeroSwimTest : public SandboxFixture {
 protected:
  float Depth() const { return surface - Position().y; }
  // Floating in the deep part of the pool, facing the shore ramp (+z).
  void Float() {
    Place({30, surface - 1.6f, 12}, 0);
    ASSERT_TRUE(RunUntil([&] { return anim->mainState == MainState::Swimming; }, 2));
    Frames(100);
  }
  // The view the diving reads: pitched down by `pitch` degrees, along the hero's heading.
  void Look(float pitch) {
    heroCamera->SetEnabled(false);
    Transform& cam = world.Find("Main Camera")->GetTransform();
    cam.SetPosition(Position() + Vector3{0, 8, 0});  // out of the water, so the view stays clear
    cam.SetRotation(Euler(pitch, hero->GetTransform().EulerAngles().y, 0));
  }
};

TEST_F(HeroSwimTest, WalkingDownTheShoreIntoThePoolFloatsAtTheSurface) {
  Place({37.5f, 6, 25}, 180);
  Frames(10);
  world.input.PressKey("W");
  ASSERT_TRUE(RunUntil([&] { return swim->isSwimming; }, 6)) << "reaches the water";
  EXPECT_FLOAT_EQ(swim->distY, surface);
  EXPECT_FALSE(motor->canMove);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_TRUE(RunUntil([&] { return world.Find("FX_Splash") != nullptr; }, 0.1f)) << "a splash";
  EXPECT_TRUE(swim->surfSplash->ActiveSelf());
  Frames(150);
  world.input.ReleaseKey("W");
  Frames(400);
  EXPECT_EQ(anim->mainState, MainState::Swimming);
  EXPECT_NEAR(Depth(), swim->offsetToSurf, 0.1f);
  EXPECT_TRUE(hero->GetComponent<ClipPlayer>()->IsPlaying("swim"));
  Vector3 fx = swim->surfSplash->GetTransform().Position();
  EXPECT_NEAR(fx.y, surface, 1e-4f);
  EXPECT_NEAR(fx.x, Position().x, 1e-4f);
}

TEST_F(HeroSwimTest, DivingGoesDownAndTheBodyPitchesThenItSurfaces) {
  Float();
  ASSERT_NEAR(Depth(), 1.6f, 0.1f);
  world.input.PressKey("W");
  float deepest = 0, steepest = 0;
  for (int i = 0; i < 60; ++i) {
    Look(70);
    Frames();
    deepest = std::max(deepest, Depth());
    steepest = std::max(steepest, swim->curAngle);
  }
  world.input.ReleaseKey("W");
  EXPECT_GT(deepest, 3.5f);
  EXPECT_GT(steepest, 5.0f) << "the body pitches into the dive";
  Look(0);
  EXPECT_TRUE(RunUntil([&] { return std::abs(Depth() - 1.6f) < 0.1f && std::abs(body->Velocity().y) < 0.2f; }, 10))
      << "back at the surface; depth " << Depth();
}

// Looking down a little swims level; beyond 140 degrees from up it dives, beyond 150 three times
// as hard. Held exactly at its depth the hero gets no buoyancy, so one step shows the stroke alone.
TEST_F(HeroSwimTest, TheViewChoosesTheStroke) {
  struct Case {
    const char* name;
    float pitch;   // below the horizon
    float diveY;   // of diveVec
    float stroke;  // m/s²
  };
  const Case cases[] = {
      {"level", 0, 0, 2.5f},
      {"50 degrees down", 50, 0, 2.5f},
      {"55 degrees down", 55, -2.8f, 2.5f},
      {"60 degrees down", 60, -2.8f, 2.5f},
      {"65 degrees down", 65, -2.8f, 7.5f},
  };
  Float();
  world.input.PressKey("W");
  Frames(30);
  for (const Case& c : cases) {
    Place({30, surface - 1.6f, 12}, 0);
    Look(c.pitch);
    Frames(1);
    EXPECT_NEAR(swim->diveVec.y, c.diveY, 1e-4f) << c.name;
    EXPECT_NEAR(Magnitude(body->Velocity()), c.stroke * frameTime * (1 - swim->waterDrag * frameTime), 1e-3f) << c.name;
  }
}

TEST_F(HeroSwimTest, SwimmingToTheShoreLeavesTheWater) {
  Float();
  world.input.PressKey("W");
  Place({37.5f, surface - 1.6f, 12}, 0);
  ASSERT_TRUE(RunUntil([&] { return !swim->isSwimming; }, 20)) << "stuck at " << Position().z << ", " << Position().y;
  EXPECT_TRUE(motor->canMove);
  EXPECT_TRUE(body->UseGravity());
  EXPECT_FALSE(swim->surfSplash->ActiveSelf());
  Frames(50);
  EXPECT_NE(anim->mainState, MainState::Swimming);
  EXPECT_GT(Position().z, 24.0f) << "up on the pier";
}

}  // namespace
}  // namespace sg::test
