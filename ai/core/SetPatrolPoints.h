#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace sg {

// Hands a group of patrol points to the first patrol state of the agent on this object.
class SetPatrolPoints : public Behaviour {
 public:
  Ref<Transform> patrolPoints;  // the group object, not the points

  // At creation; the agent's states exist by then (they are scene fields), woken or not.
  void Awake() override;
};

}  // namespace sg
