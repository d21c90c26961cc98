#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// The starting point of a new trigger: copy it, rename it, answer the question.
class TriggerSkeleton : public BaseTrigger {
 public:
  bool Evaluate(AIBehaviors&) override { return true; }
};

}  // namespace sg
