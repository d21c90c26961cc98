/*
 * Loads a prefab through the world and places an instance of it, passing a failed load on as null.
 */
#include "hero/HeroEffects.h"

#include "platform/core/World.h"

namespace sg {

SceneObject* SpawnEffect(World& world, const std::string& name, const Vector3& position, const Quaternion& rotation) {
  const SceneObject* effect = world.LoadPrefab(name);
  return effect ? world.Instantiate(*effect, position, rotation) : nullptr;
}

}  // namespace sg
