/*
 * Passes the patrol group on once, in Awake; without an agent on this object, or a patrol state in
 * it, nothing happens.
 */
#include "ai/core/SetPatrolPoints.h"

#include "ai/core/AIBehaviors.h"
#include "ai/states/PatrolState.h"

namespace sg {

void SetPatrolPoints::Awake() {
  AIBehaviors* fsm = GetComponent<AIBehaviors>();
  if (PatrolState* patrol = fsm ? fsm->GetState<PatrolState>() : nullptr) patrol->SetPatrolPoints(patrolPoints.Get());
}

SG_COMPONENT(SetPatrolPoints, Behaviour) { t.Field("patrolPoints", &SetPatrolPoints::patrolPoints); }

}  // namespace sg
