/*
 * Checks that cameras, image effects and lights take their values from a scene file by field name,
 * and that screenshot requests are counted, logged and passed to a handler. The first test loads
 * one scene and compares the components with the JSON, including a value the JSON leaves out. The
 * second works on the world's ScreenCapture system, first without a handler and then with one.
 */
#include "core/Fixture.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/services/ScreenCapture.h"

namespace sg {
namespace {

class SceneDataTest : public test::WorldTest {};

TEST_F(SceneDataTest, CamerasEffectsAndLightsLoadByTheirFieldNames) {
  Write("scenes/s.json", R"({"objects": [
    {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 70, "nearClipPlane": 0.01, "farClipPlane": 300,
       "clearFlags": "SolidColor", "clearColor": [0, 0, 0]},
      {"type": "BlurEffect", "enabled": false, "iterations": 5, "blurSpread": 0.8},
      {"type": "GlowEffect", "enabled": false, "glowIntensity": 0, "glowTint": [0.2, 0.4, 1, 0]}]},
    {"id": 2, "name": "Sun", "components": [{"type": "Light", "lightType": "Point", "color": [1, 0.9, 0.8], "intensity": 2, "range": 25}]}
  ]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow((dir / "scenes/s.json").string(), &error)) << error;
  // The camera is found through its object's "MainCamera" tag, and the effects are then reached
  // from the camera because they sit on the same object.
  Camera* cam = Camera::Main(world);
  ASSERT_NE(nullptr, cam);
  EXPECT_EQ(70, cam->fieldOfView);
  EXPECT_FLOAT_EQ(0.01f, cam->nearClipPlane);
  EXPECT_EQ(CameraClearFlags::SolidColor, cam->clearFlags);
  auto* blur = cam->GetComponent<BlurEffect>();
  // A disabled component is still created, found and filled from the file.
  EXPECT_FALSE(blur->IsEnabled());
  EXPECT_EQ(5, blur->iterations);
  auto* glow = cam->GetComponent<GlowEffect>();
  EXPECT_EQ(0, glow->glowIntensity);
  // The scene does not mention blurIterations, so this is the default.
  EXPECT_EQ(3, glow->blurIterations);
  // The fourth number is kept as alpha, even when it is 0.
  EXPECT_EQ((Color{0.2f, 0.4f, 1, 0}), glow->glowTint);
  auto* sun = world.Find("Sun")->GetComponent<Light>();
  EXPECT_EQ(LightType::Point, sun->lightType);
  EXPECT_EQ(25, sun->range);
}

TEST_F(SceneDataTest, ScreenCapturesAreCountedHeadlessAndHandedToTheDesktopBuild) {
  // With no handler set, a request still succeeds: it is counted and leaves a line in the log.
  ScreenCapture::CaptureScreenshot(world, "screen1.png");
  EXPECT_EQ(1, world.System<ScreenCapture>().RequestCount());
  EXPECT_TRUE(world.log.Contains(LogLevel::Info, "screen capture requested: screen1.png"));

  std::vector<std::string> saved;
  world.System<ScreenCapture>().SetHandler([&](const std::string& name) { saved.push_back(name); });
  ScreenCapture::CaptureScreenshot(world, "screen2.png");
  // An empty name is refused with an error. It neither reaches the handler nor raises the count,
  // which stands at 2 from the two named requests.
  ScreenCapture::CaptureScreenshot(world, "");
  EXPECT_EQ(std::vector<std::string>{"screen2.png"}, saved);
  EXPECT_EQ(2, world.System<ScreenCapture>().RequestCount());
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "no file name"));
}

}  // namespace
}  // namespace sg
