// Scenario files: read, then bound against the sandbox scene as the simulator does.
#include "FuzzInput.h"
#include "platform/core/World.h"
#include "tools/sim/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sg::World& world = []() -> sg::World& {
    sg::World& w = sg::fuzz::LastingWorld();
    std::string error;
    if (!w.LoadSceneNow("sandbox", &error)) std::abort();
    return w;
  }();
  sg::sim::Scenario scenario;
  std::string error;
  if (sg::sim::Scenario::Read(sg::fuzz::AsFile(data, size, "scenario.json"), scenario, &error))
    scenario.Bind(world, &error);
  return 0;
}
