/*
 * Checks the sandbox scene from two sides: loaded straight into a world to inspect its objects,
 * and run by the simulator with scenarios from the content folder to see what the hero does there.
 * The scenario tests judge only the exit code and the printed output, so the trace paths they read
 * must stay in those scenario files.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "tools/sim/Simulator.h"

namespace sg::test {
namespace {

const std::filesystem::path content = SG_SOURCE_DIR "/content";

TEST(Sandbox, IsABuildSceneWithFlatGroundAndTheHeroStartAtTheOriginFacingForward) {
  World world(WorldOptions{content, {}, 1, false});
  std::vector<std::string> scenes = world.BuildScenes();
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "sandbox"), scenes.end());
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("sandbox", &error)) << error;
  // An entry of any level fails this, so loading has to be silent and not merely free of errors.
  EXPECT_EQ(world.log.Entries().size(), 0u);

  SceneObject* ground = world.FindByPath("Ground");
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->GetTransform().Position(), (Vector3{0, -0.5f, 0}));

  SceneObject* start = world.FindByPath("HeroStart");
  ASSERT_TRUE(start);
  EXPECT_EQ(start->GetTransform().Position(), (Vector3{0, 0, 0}));
  Vector3 forward = start->GetTransform().Forward();
  EXPECT_NEAR(forward.x, 0, 1e-6);
  EXPECT_NEAR(forward.y, 0, 1e-6);
  EXPECT_NEAR(forward.z, 1, 1e-6);
  EXPECT_EQ(start->Components().size(), 1u);  // a marker: its transform only
}

TEST(Sandbox, WalkScenarioRuns120FramesOnTheCommandLineScriptsPlayUses) {
  std::ostringstream out, err;
  int code =
      sim::RunSimulator({"--content", content.string(), (content / "scenarios/sandbox-walk.json").string()}, out, err);
  ASSERT_EQ(code, 0) << err.str();
  EXPECT_EQ(err.str(), "");
  std::istringstream lines(out.str());
  int count = 0;
  // Starting below zero lets frame 0 pass the first strictly-greater check.
  int lastFrame = -1;
  float lastZ = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_GT(j["frame"].get<int>(), lastFrame);
    lastFrame = j["frame"].get<int>();
    if (lastFrame > 0) {  // frame 0 runs no physics step
      EXPECT_TRUE(j["Hero:HeroMotor.grounded"].get<bool>()) << line;
    }
    lastZ = j["Hero:Transform.position"][2].get<float>();
  }
  // Empty output would skip the loop and its checks altogether.
  EXPECT_GT(count, 0);
  // 120 frames are numbered 0 to 119.
  EXPECT_LE(lastFrame, 119);
  EXPECT_GT(lastZ, 3.0f);  // one second of W walks the hero well ahead
}

TEST(Sandbox, TheHudSwordButtonDrawsTheSword) {
  std::ostringstream out, err;
  int code =
      sim::RunSimulator({"--content", content.string(), (content / "scenarios/sandbox-sword.json").string()}, out, err);
  ASSERT_EQ(code, 0) << err.str();
  std::string last, line;
  // Only the final line matters, as it shows the state the hero settled in.
  for (std::istringstream lines(out.str()); std::getline(lines, line);) last = line;
  nlohmann::json j = nlohmann::json::parse(last);
  EXPECT_EQ(j["Hero:HeroAnim.mainState"], "Combat") << last;
  EXPECT_EQ(j["Hero:HeroAnim.weaponState"], "Sword") << last;
  // The whole list is compared, so no other clip may be playing beside this one.
  EXPECT_EQ(j["Hero:ClipPlayer.playing"], nlohmann::json::array({"sword_idle"})) << last;
}

}  // namespace
}  // namespace sg::test
