#include "SandboxFixture.h"
#include "game/hud/guiskript.h"
#include "hero/HeroClimb.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/physics/Collider.h"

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

// One physics step of buoyancy from where the hero is held: pushed up when too deep, down when
// too shallow and afloat, not at all at its depth (to the centimetre) or standing on the bottom,
// and eased toward 1 m/s when too fast.
TEST_F(HeroSwimTest, BuoyancyHoldsTheRestDepth) {
  struct Case {
    const char* name;
    Vector3 at;
    Vector3 velocity;
    Vector3 expected;  // after the step, before the water's drag
  };
  const float depth = swim->offsetToSurf;
  const float easing = 4 * frameTime;  // of the way toward the unit vector
  const Case cases[] = {
      {"at its depth", {30, surface - depth, 12}, {0, 0, 3}, {0, 0, 3}},
      {"at its depth to the centimetre", {30, surface - depth - 0.004f, 12}, {0, 0, 1}, {0, 0, 1}},
      {"too deep", {30, surface - depth - 0.5f, 12}, {0, 0, 0}, {0, 2 * frameTime, 0}},
      {"too shallow, afloat", {30, surface - depth + 0.3f, 12}, {0, 0, 0}, {0, -3 * frameTime, 0}},
      {"too shallow, on the shore", {37.5f, 4.7f, 21.2f}, {0, 0, 0}, {0, 0, 0}},
      {"too deep and fast", {30, surface - depth - 0.5f, 12}, {0, 0, 3}, {0, 2 * frameTime, 3 + (1 - 3) * easing}},
  };
  Float();
  for (const Case& c : cases) {
    Place(c.at, 0);
    body->SetVelocity(c.velocity);
    Frames(1);
    if (std::string(c.name) == "too shallow, on the shore") {
      ASSERT_TRUE(motor->grounded) << c.name;
    }
    const Vector3 v = body->Velocity() / (1 - swim->waterDrag * frameTime);
    EXPECT_NEAR(v.y, c.expected.y, 2e-3f) << c.name;
    EXPECT_NEAR(v.z, c.expected.z, 2e-3f) << c.name;
  }
}

// Without movement input the hero only turns with "Mouse X": no stroke, no dive.
TEST_F(HeroSwimTest, MouseXAloneTurnsInPlace) {
  Float();
  Place({30, surface - 1.6f, 12}, 0);
  world.input.SetAxis("Mouse X", 1);
  Frames(10);
  world.input.ClearAxis("Mouse X");
  EXPECT_NEAR(hero->GetTransform().EulerAngles().y, 10 * frameTime * Rad2Deg, 0.5f);
  EXPECT_LT(Magnitude(body->Velocity()), 0.01f);
}

// The swim clip follows the keys, and on a phone the move pad: the pad strokes as W does, and
// pad 2 turns as the mouse does.
TEST_F(HeroSwimTest, TheKeysOrThePadsStrokeAndChooseTheClip) {
  struct Case {
    const char* name;
    const char* key;             // null: none
    void (guiskript::*press)();  // a HUD pad held instead
    void (guiskript::*release)();
    const char* clip;
    bool moves;
  };
  const Case cases[] = {
      {"no input", nullptr, nullptr, nullptr, "swim", false},
      {"W", "W", nullptr, nullptr, "swim_forwards", true},
      {"S", "S", nullptr, nullptr, "swim_backwards", true},
      {"A", "A", nullptr, nullptr, "swim_left", true},
      {"D", "D", nullptr, nullptr, "swim_right", true},
      {"the forward pad", nullptr, &guiskript::forward, &guiskript::forward2, "swim_forwards", true},
      {"the left pad", nullptr, &guiskript::left, &guiskript::left2, "swim_left", true},
  };
  Float();
  auto* clips = hero->GetComponent<ClipPlayer>();
  auto* hud = world.Find("HUD")->GetComponent<guiskript>();
  for (const Case& c : cases) {
    Place({30, surface - 1.6f, 12}, 0);
    if (c.key) world.input.PressKey(c.key);
    if (c.press) (hud->*c.press)();
    Frames(40);
    EXPECT_TRUE(clips->IsPlaying(c.clip)) << c.name;
    EXPECT_EQ(clips->Playing().front(), c.clip) << c.name;
    EXPECT_EQ(Magnitude(body->Velocity()) > 0.5f, c.moves) << c.name;
    if (c.key) world.input.ReleaseKey(c.key);
    if (c.release) (hud->*c.release)();
    Frames(40);
  }

  Place({30, surface - 1.6f, 12}, 0);
  hud->RRright();
  Frames(10);
  hud->RRright2();
  EXPECT_GT(hero->GetTransform().EulerAngles().y, 5) << "pad 2 turns the swimmer";
}

// The body's dive pitch eases toward the view's angle below level, up to 59 degrees just short
// of 150 degrees from up and 140 from there on; below 5 degrees the body is not tilted.
TEST_F(HeroSwimTest, TheBodyPitchFollowsTheView) {
  struct Case {
    const char* name;
    float pitch;   // of the view below the horizon
    float before;  // curAngle
    float target;  // what it eases toward
    bool tilted;
  };
  const Case cases[] = {
      {"level, upright", 0, 0, 0, false},
      {"just short of 150 from up", 59.9f, 0, 59.9f, false},
      {"just past 150 from up", 60.01f, 0, 140, false},
      {"80 below, pitched", 80, 30, 140, true},
  };
  Float();
  for (const Case& c : cases) {
    Place({30, surface - 1.6f, 12}, 0);
    Look(c.pitch);
    Frames(1);
    swim->curAngle = c.before;
    const Quaternion animated = swim->rootB->Rotation();
    swim->DiveRotation();
    const float dt = world.time.DeltaTime() * swim->rotationSpeed;
    EXPECT_NEAR(swim->curAngle, c.before + (c.target - c.before) * dt, 0.01f) << c.name;
    EXPECT_EQ(Angle(animated, swim->rootB->Rotation()) > 1, c.tilted) << c.name;
  }
}

// Leaving the water as a ragdoll keeps gravity off and the motor stopped until the ragdoll ends.
TEST_F(HeroSwimTest, ARagdollLeavingTheWaterGetsGravityBackWhenItEnds) {
  Float();
  physic->start = true;
  Frames(1);
  swim->OnTriggerExit(*world.Find("WaterTrigger")->GetComponent<Collider>());
  EXPECT_FALSE(swim->isSwimming);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_FALSE(motor->canMove);
  physic->EndRagdoll();
  EXPECT_TRUE(body->UseGravity());
  EXPECT_TRUE(motor->canMove);
}

// While the hero climbs (out of the pool, say) the swimming step pauses: no buoyancy, no channel.
TEST_F(HeroSwimTest, ClimbingPausesSwimming) {
  Float();
  int raised = 0;
  swim->doSwimDel.Add([&raised] { ++raised; });
  Place({30, surface - 2.5f, 12}, 0);
  hero->GetComponent<HeroClimb>()->isClimbing = true;
  Frames(1);
  EXPECT_EQ(raised, 0);
  EXPECT_NEAR(body->Velocity().y, 0, 1e-4f) << "no lift";
  hero->GetComponent<HeroClimb>()->isClimbing = false;
  Frames(1);
  EXPECT_EQ(raised, 1) << "swimming goes on";
}

// A ragdoll in the pool floats up to the surface and tumbles there until it rests; the hero
// then swims on at its depth.
TEST_F(HeroSwimTest, ARagdollInWaterFloatsAndTumblesUntilItRests) {
  Float();
  physic->start = true;
  Frames(1);
  ASSERT_TRUE(physic->isRagdoll);
  Transform* root = Bone("root");
  Transform* head = Bone("head");
  bool surfaced = false;
  float deepest = 0, tumbled = 0;
  const Quaternion lying = root->Rotation();
  ASSERT_TRUE(RunUntil(
      [&] {
        const float depth = surface - root->Position().y;
        surfaced = surfaced || depth < 0.3f;
        if (surfaced) deepest = std::max(deepest, depth);
        tumbled = std::max(tumbled, Angle(lying, root->Rotation()));
        return !events.empty() && events.back() == "End";
      },
      30));
  EXPECT_TRUE(surfaced);
  EXPECT_LT(surface - root->Position().y, 0.5f) << "it rests at the surface";
  EXPECT_LT(deepest, 0.8f) << "once up, it stays afloat";
  EXPECT_GT(tumbled, 20.0f) << "the water turns the body about";
  EXPECT_FLOAT_EQ(head->Owner().GetComponent<RigidBody>()->Drag(), swim->waterDrag);
  EXPECT_TRUE(swim->isSwimming);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_TRUE(RunUntil([&] { return anim->mainState == MainState::Swimming && std::abs(Depth() - 1.6f) < 0.2f; }, 10))
      << "depth " << Depth();
}

}  // namespace
}  // namespace sg::test
