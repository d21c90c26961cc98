#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// True when no target nearer than `maximumCheckDistance` can be seen from the agent's eye along
// a clear line (also when none is that near). The field of view plays no part.
class IsObstructedFromPlayers : public BaseTrigger {
 public:
  float maximumCheckDistance = 100;

  bool Evaluate(AIBehaviors& fsm) override;
};

}  // namespace sg
