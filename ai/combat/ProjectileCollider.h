#pragma once
#include "platform/core/Component.h"

namespace sg {

// Marks a projectile for the enemies' hit volumes.
class ProjectileCollider : public Behaviour {};

}  // namespace sg
