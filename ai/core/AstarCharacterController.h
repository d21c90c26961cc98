#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace sg {

// Kept for scenes that carry it: a target and no behaviour.
class AstarCharacterController : public Behaviour {
 public:
  Ref<Transform> target;
};

}  // namespace sg
