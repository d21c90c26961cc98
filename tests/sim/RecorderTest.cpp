/*
 * Plays a level in a world driven by hand while recording its input, then runs the recording
 * through the simulator and compares where the hero ends up. The seed, the frame length and the
 * stored level go to both the world and the recorder, because the replay knows of the play only
 * what the recording holds. The scenario passes through a temporary file, and the simulator's last
 * output line is set against the live position.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"
#include "tools/sim/Recorder.h"
#include "tools/sim/Simulator.h"

namespace sg::sim {
namespace {

const std::filesystem::path content = SG_SOURCE_DIR "/content";
constexpr float frameDt = 1.0f / 60.0f;

// A play of level 1 fed to the world as the desktop program feeds it: keys, a jump tapped
// within one frame, the mouse turning the view, a click with the pointer and a finger on the
// screen. Its recording, replayed by the simulator, ends where the play ended.
TEST(RecorderTest, ARecordedPlayReplaysToTheSameEnd) {
  constexpr uint64_t seed = 7;
  // At 1/60 s a frame this is 7 seconds; the last event falls on frame 265, which leaves 154
  // frames for its effects to show.
  constexpr int frames = 420;
  World world(WorldOptions{content, {}, seed, false});
  world.input.SetScreenSize(1280, 720);
  world.Store().SetInt("level", 1);
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("1", &error)) << error;
  Recorder recorder(world.SceneName(), seed, frameDt, world.Store().GetInt("level"));
  for (int frame = 0; frame < frames; ++frame) {
    Input& in = world.input;
    if (frame == 20) in.PressKey("W");
    if (frame >= 60 && frame < 70) in.AddPointerDelta(12, -3);
    if (frame == 90) {
      // Both calls come before the same Step, so a recording made only from the keys still held
      // afterwards would lose this tap.
      in.PressKey("Space");
      in.ReleaseKey("Space");
    }
    if (frame == 120) in.PressKey("D");
    if (frame == 150) in.ReleaseKey("D");
    if (frame == 200) in.SetPointerPosition({640, 200});
    if (frame == 201) in.PressKey("Mouse0");
    if (frame == 204) in.ReleaseKey("Mouse0");
    if (frame == 260) in.AddTouch({.fingerId = 3, .position = {900, 300}, .phase = TouchPhase::Began});
    if (frame == 262) in.AddTouch({.fingerId = 3, .position = {910, 320}, .phase = TouchPhase::Moved});
    if (frame == 265) in.AddTouch({.fingerId = 3, .position = {910, 320}, .phase = TouchPhase::Ended});
    world.Step(frameDt);
    recorder.Note(world.input, frame);
  }
  Vector3 end = world.FindByPath("Hero")->GetTransform().Position();
  // If the hero never moved, the replay would match without proving anything.
  ASSERT_GT(end.z, -2.0f) << "the hero ran";

  nlohmann::json scenario = recorder.Scenario();
  EXPECT_EQ(scenario["frames"], frames);
  scenario["trace"] = {"Hero:Transform.position"};
  // With 419 here, frames 0 and 419 are traced, so the last line printed is the final frame.
  scenario["every"] = frames - 1;
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sg_recorded_" + std::to_string(::getpid()) + ".json");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // simulator opens the file.
  std::ofstream(file) << scenario.dump();
  std::ostringstream out, err;
  int code = RunSimulator({"--content", content.string(), file.string()}, out, err);
  std::filesystem::remove(file);
  ASSERT_EQ(code, 0) << err.str();
  std::string last;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) last = line;
  nlohmann::json replayed = nlohmann::json::parse(last)["Hero:Transform.position"];
  EXPECT_FLOAT_EQ(replayed[0].get<float>(), end.x);
  EXPECT_FLOAT_EQ(replayed[1].get<float>(), end.y);
  EXPECT_FLOAT_EQ(replayed[2].get<float>(), end.z);
}

}  // namespace
}  // namespace sg::sim
