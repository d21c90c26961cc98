// Prefab files, loaded as the world loads them (with the cycle and nesting checks).
#include "FuzzInput.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh world each time: a prefab that loaded is cached by its file name.
  sg::World world(sg::WorldOptions{sg::fuzz::ContentRoot(), {}, 1, false});
  std::string error;
  world.LoadPrefab(sg::fuzz::AsFile(data, size, "prefab.json").string(), &error);
  return 0;
}
