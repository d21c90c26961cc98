#include "ai/combat/ProjectileCollider.h"

#include "platform/core/Register.h"

namespace sg {

// Registers an empty marker, found by its type alone.
SG_COMPONENT(ProjectileCollider, Behaviour) {}

}  // namespace sg
