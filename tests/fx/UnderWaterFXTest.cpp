/*
 * Moves a camera through trigger volumes and checks when the underwater blur and glow turn on and
 * off. The fixture builds the camera with its effects, collider and body, Water adds a volume, and
 * Switches steps the world while counting changes of the blur. Tests step once before entering
 * water, so that the component has started with the effects off. The last test repeats the dip in
 * the sandbox scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "fx/UnderWaterFX.h"
#include "hero/HeroCamera.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ImageEffects.h"

namespace sg::test {
namespace {

// A camera object set up as the levels set it up, and water volumes to move it through.
class UnderWaterFXTest : public ::testing::Test {
 protected:
  UnderWaterFXTest() {
    camera = &world.CreateObject("Main Camera");
    blur = camera->AddComponent<BlurEffect>();
    glow = camera->AddComponent<GlowEffect>();
    camera->AddComponent<SphereCollider>();
    camera->AddComponent<RigidBody>();
    fx = camera->AddComponent<UnderWaterFX>();
    // High above the volumes the tests place around height 0, so the camera starts dry.
    MoveTo({0, 10, 0});
  }
  // Adds a trigger box 4 units wide, so it reaches 2 units from its centre along each axis.
  void Water(const Vector3& centre, int layer = UnderWaterFX::waterLayer) {
    SceneObject& o = world.CreateObject("WaterTrigger");
    o.SetLayer(layer);
    o.GetTransform().SetPosition(centre);
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetTrigger(true);
  }
  void MoveTo(const Vector3& p) { camera->GetTransform().SetPosition(p); }
  // Steps frames and counts how often the blur was switched.
  int Switches(int frames) {
    // Compares the blur before and after each step, so a count of 1 over several frames also rules
    // out flicker.
    int count = 0;
    for (int i = 0; i < frames; ++i) {
      bool was = blur->IsEnabled();
      world.Step(0.02f);
      count += blur->IsEnabled() != was;
    }
    return count;
  }

  World world;
  SceneObject* camera;
  BlurEffect* blur;
  GlowEffect* glow;
  UnderWaterFX* fx;
};

TEST_F(UnderWaterFXTest, StartsAsAProbeWithTheEffectsOff) {
  world.Step(0.02f);
  EXPECT_FALSE(blur->IsEnabled());
  EXPECT_FALSE(glow->IsEnabled());
  EXPECT_EQ(glow->glowIntensity, 0);
  // The fixture sets none of the layer, trigger, radius or kinematic values checked here, so they
  // come from the component's start.
  EXPECT_EQ(camera->Layer(), UnderWaterFX::waterLayer);
  EXPECT_TRUE(camera->GetComponent<SphereCollider>()->IsTrigger());
  EXPECT_FLOAT_EQ(camera->GetComponent<SphereCollider>()->Radius(), 0.2f);
  EXPECT_TRUE(camera->GetComponent<RigidBody>()->IsKinematic());
}

// The probe meets the water in a physics step; the effects follow one frame later.
TEST_F(UnderWaterFXTest, EnteringAndLeavingSwitchOneFrameLater) {
  Water({0, 0, 0});
  world.Step(0.02f);
  MoveTo({0, 0, 0});
  world.Step(0.02f);
  EXPECT_FALSE(blur->IsEnabled()) << "not in the frame the probe entered";
  world.Step(0.02f);
  EXPECT_TRUE(blur->IsEnabled());
  EXPECT_TRUE(glow->IsEnabled());
  MoveTo({0, 10, 0});
  // Three frames leave room for the delay and would also reveal a second switch.
  EXPECT_EQ(Switches(3), 1);
  EXPECT_FALSE(blur->IsEnabled());
  EXPECT_FALSE(glow->IsEnabled());
}

TEST_F(UnderWaterFXTest, OverlappingVolumesSwitchOnOnceAndLeavingEitherSwitchesOff) {
  Water({0, 0, 0});
  Water({3, 0, 0});
  world.Step(0.02f);
  // The boxes span x from -2 to 2 and from 1 to 5, so 1.5 is in both and 3.5 is just in the
  // second.
  MoveTo({1.5f, 0, 0});  // in both
  EXPECT_EQ(Switches(5), 1);
  EXPECT_TRUE(blur->IsEnabled());
  MoveTo({3.5f, 0, 0});  // out of the first only
  EXPECT_EQ(Switches(5), 1);
  // The blur goes off although the camera is still inside the second volume.
  EXPECT_FALSE(blur->IsEnabled());
}

TEST_F(UnderWaterFXTest, OtherLayersAndAHandSetGlowAreLeftAlone) {
  Water({0, 0, 0}, 0);
  world.Step(0.02f);
  // Set after the first step, because starting turns the glow off.
  glow->SetEnabled(true);
  MoveTo({0, 0, 0});
  EXPECT_EQ(Switches(5), 0) << "a volume on another layer is not water";
  // This box spans z from 4 to 8, clear of the camera at 0, so entering it is a separate move.
  Water({0, 0, 6});
  world.Step(0.02f);
  MoveTo({0, 0, 6});
  EXPECT_EQ(Switches(5), 1);
  EXPECT_TRUE(glow->IsEnabled()) << "the glow was on already and stays on";
  EXPECT_EQ(glow->glowIntensity, 0);
}

// In the sandbox the hero's camera dips into the pool and comes out: one switch each way.
TEST(UnderWaterFXSandboxTest, TheCameraInThePoolSwitchesOnceEachWay) {
  World world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false});
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("sandbox", &error)) << error;
  // The test places the camera itself, so the hero's camera control is turned off.
  world.Find("Hero")->GetComponent<HeroCamera>()->SetEnabled(false);
  Transform& camera = world.Find("Main Camera")->GetTransform();
  auto* blur = camera.Owner().GetComponent<BlurEffect>();
  world.Step(0.02f);  // the effects start off
  // Records the direction and order of the switches, which a plain count would lose.
  std::string switches;
  auto run = [&](const Vector3& at, int frames) {
    camera.SetPosition(at);
    for (int i = 0; i < frames; ++i) {
      bool was = blur->IsEnabled();
      world.Step(0.02f);
      if (blur->IsEnabled() != was) switches += blur->IsEnabled() ? "on " : "off ";
    }
  };
  // Starts away from the pool, dips in, then rises 5 units straight up. The blur should change on
  // the last two legs.
  run({0, 2, -5}, 5);
  run({33, 3, 13}, 10);
  run({33, 8, 13}, 10);
  EXPECT_EQ(switches, "on off ");
}

}  // namespace
}  // namespace sg::test
