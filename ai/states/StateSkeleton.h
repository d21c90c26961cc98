#pragma once
#include "ai/core/BaseState.h"

namespace sg {

// The starting point of a new state: copy it, rename it, fill in the steps.
class StateSkeleton : public BaseState {
 public:
  void Init(AIBehaviors&) override {}
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors&) override {}
  void StateEnded(AIBehaviors&) override {}
};

}  // namespace sg
