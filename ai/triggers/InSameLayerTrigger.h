#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// True when some target is on the agent's collision layer.
class InSameLayerTrigger : public BaseTrigger {
 public:
  bool Evaluate(AIBehaviors& fsm) override;
};

}  // namespace sg
