// Clip and animator controller files, read as the clip library reads them; the clips a
// controller names come from the game's content.
#include <sstream>

#include "FuzzInput.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/StrictJson.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sg::World& world = sg::fuzz::LastingWorld();
  std::istringstream in{std::string(sg::fuzz::Text(data, size))};
  nlohmann::json j;
  sg::JsonFault fault;
  if (!sg::ParseStrictJson(in, j, &fault)) return 0;
  std::string error;
  sg::AnimationClip::FromJson(j, "fuzz", &error);
  auto loadClip = [](const std::string& name, std::string* e) {
    return world.System<sg::AnimationLibrary>().LoadClip(name, e);
  };
  sg::AnimatorController::FromJson(j, "fuzz", loadClip, &error);
  return 0;
}
