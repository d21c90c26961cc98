/*
 * Settles in Init which navigation agent to watch, then asks it on each evaluation whether it is
 * on an off-mesh link.
 */
#include "ai/triggers/IsOnOffMeshLinkTrigger.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

void IsOnOffMeshLinkTrigger::Init(AIBehaviors& fsm) {
  if (!navMeshAgent) navMeshAgent = fsm.navMeshAgent;
  hasNavMeshAgent = static_cast<bool>(navMeshAgent);
  if (!hasNavMeshAgent) ReportSetting(fsm, "the enemy has no navigation agent; it never fires");
}

bool IsOnOffMeshLinkTrigger::Evaluate(AIBehaviors&) {
  NavAgent* agent = navMeshAgent.Get();
  // The reference is tested again because the agent found at Init may be gone by now.
  return hasNavMeshAgent && agent && agent->IsOnOffMeshLink();
}

SG_COMPONENT(IsOnOffMeshLinkTrigger, BaseTrigger) {
  t.Field("navMeshAgent", &IsOnOffMeshLinkTrigger::navMeshAgent);
  t.State("hasNavMeshAgent", &IsOnOffMeshLinkTrigger::hasNavMeshAgent);
}

}  // namespace sg
