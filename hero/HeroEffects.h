#pragma once
// The hero's effects are prefabs loaded by name (content/prefabs/NAME.json) and left to remove
// themselves.
#include <string>

#include "platform/math/Math.h"

namespace sg {

class SceneObject;
class World;

// An instance of the effect, or null when it cannot be loaded (said on the log).
SceneObject* SpawnEffect(World& world, const std::string& name, const Vector3& position,
                         const Quaternion& rotation = QuatIdentity);

}  // namespace sg
