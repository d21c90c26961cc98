#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// True while the agent has health left.
class IsAliveTrigger : public BaseTrigger {
 public:
  bool Evaluate(AIBehaviors& fsm) override;
};

}  // namespace sg
