// One frame of each level of the game scene, without drawing.
//
//   Level/N   a whole frame of level N (1 to 12): its content on, its enemies awake, the hero
//             running forward through it from its spawn point. The goal for the heaviest level
//             is at most 1 ms on a desktop core, so that a phone three to five times slower
//             keeps 60 frames a second with room for drawing.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "platform/core/World.h"
#include "platform/store/KeyValueStore.h"

namespace sg {
namespace {

constexpr float frameTime = 1.0f / 60.0f;
constexpr int settleFrames = 60;  // the level start is past and the hero is running

void Level(benchmark::State& state) {
  World world(WorldOptions{SG_SOURCE_DIR "/content", {}, 1, false});
  world.input.SetScreenSize(1280, 720);
  world.Store().SetInt("level", static_cast<int>(state.range(0)));
  std::string error;
  if (!world.LoadSceneNow("1", &error)) throw std::runtime_error(error);
  world.input.PressKey("W");
  for (int i = 0; i < settleFrames; ++i) world.Step(frameTime);
  for (auto _ : state) world.Step(frameTime);
}
BENCHMARK(Level)->DenseRange(1, 12)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sg
