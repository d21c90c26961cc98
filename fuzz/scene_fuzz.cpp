// Scene files: any input loads fully or fails with one message; nothing else may happen.
#include "FuzzInput.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One world for every input: prefabs the scenes name are read once from the game's content.
  static sg::World& world = sg::fuzz::LastingWorld();
  sg::LoadedTree tree;
  std::string error;
  sg::SceneLoader::LoadScene(world, sg::fuzz::AsFile(data, size, "scene.json"), tree, &error);
  return 0;
}
