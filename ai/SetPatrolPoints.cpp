/*
 * Finds the agent and its patrol state on waking and passes the group on; if either is missing,
 * nothing happens.
 */
#include "ai/SetPatrolPoints.h"

#include "ai/AIBehaviors.h"
#include "ai/PatrolState.h"

namespace sg {

void SetPatrolPoints::Awake() {
  AIBehaviors* fsm = GetComponent<AIBehaviors>();
  if (PatrolState* patrol = fsm ? fsm->GetState<PatrolState>() : nullptr) patrol->SetPatrolPoints(patrolPoints.Get());
}

SG_COMPONENT(SetPatrolPoints, Behaviour) { t.Field("patrolPoints", &SetPatrolPoints::patrolPoints); }

}  // namespace sg
