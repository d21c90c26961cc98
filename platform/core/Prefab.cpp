/*
 * Resolves a prefab name to its JSON file, has the world load it and wraps the resulting root,
 * with null on failure.
 */
#include "platform/core/Prefab.h"

#include "platform/core/ContentName.h"
#include "platform/core/SceneLoader.h"

namespace sg {

std::shared_ptr<Prefab> Prefab::Find(World& world, const std::string& name, std::string* error) {
  const std::string prefix = "prefabs/";
  // Searching from position 0 only makes this a starts-with test; the bare prefix is refused too.
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) {
    if (error) *error = "unknown prefab \"" + name + "\": expected prefabs/NAME (content/prefabs/NAME.json)";
    return nullptr;
  }
  std::filesystem::path file = ContentFile(world.ContentRoot(), name + ".json", error);
  // ContentFile has already put its reason in error.
  if (file.empty()) return nullptr;
  const SceneObject* root = world.LoadPrefab(file.string(), error);
  if (!root) return nullptr;
  return std::shared_ptr<Prefab>(new Prefab(name, root));
}

namespace {

const bool registered = (RegisterAssetLoader<Prefab>([](World& world, const std::string& name, std::string* error) {
                           return Prefab::Find(world, name, error);
                         }),
                         true);

}  // namespace

}  // namespace sg
