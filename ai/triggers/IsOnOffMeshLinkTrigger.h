#pragma once
#include "ai/core/BaseTrigger.h"
#include "platform/navigation/NavAgent.h"

namespace sg {

// True while the navigation agent stands on an off-mesh link. The agent's own navigation agent
// is used unless one is set; an agent without one is reported once and never fires.
class IsOnOffMeshLinkTrigger : public BaseTrigger {
 public:
  Ref<NavAgent> navMeshAgent;
  bool hasNavMeshAgent = false;  // set at Init

  void Init(AIBehaviors& fsm) override;
  bool Evaluate(AIBehaviors& fsm) override;
};

}  // namespace sg
