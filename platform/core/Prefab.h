#pragma once
#include <memory>
#include <string>

#include "platform/core/World.h"

namespace sg {

// A reference to an object template, for fields that make copies of it (changeInto, projectiles,
// widget templates). Scenes write it as "prefabs/NAME" (content/prefabs/NAME.json); the
// template is parsed once per world and never woken.
//   std::shared_ptr<Prefab> bullet;  ...  world.Instantiate(bullet->Root(), position, rotation);
class Prefab {
 public:
  static constexpr const char* assetTypeName = "Prefab";

  // Null, with what went wrong in `error`, for a name that is not "prefabs/NAME" or a broken file.
  static std::shared_ptr<Prefab> Find(World& world, const std::string& name, std::string* error = nullptr);

  const std::string& Name() const { return name; }
  const SceneObject& Root() const { return *root; }

 private:
  Prefab(std::string name, const SceneObject* root) : name(std::move(name)), root(root) {}
  std::string name;
  const SceneObject* root;  // owned by the world's templates
};

}  // namespace sg
