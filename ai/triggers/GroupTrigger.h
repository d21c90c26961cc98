#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// Always true, so its sub-triggers decide: an OR group of them.
class GroupTrigger : public BaseTrigger {
 public:
  bool Evaluate(AIBehaviors&) override { return true; }
};

}  // namespace sg
