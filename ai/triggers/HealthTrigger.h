#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// Compares the agent's health with `healthThreshold`.
class HealthTrigger : public BaseTrigger {
 public:
  float healthThreshold = 50;

  bool Evaluate(AIBehaviors& fsm) override { return IsThresholdCrossed(fsm); }
  virtual bool IsThresholdCrossed(AIBehaviors& fsm) = 0;
};

// Health above the threshold.
class HighHealthTrigger : public HealthTrigger {
 public:
  bool IsThresholdCrossed(AIBehaviors& fsm) override;
};

// Health at or below the threshold.
class LowHealthTrigger : public HealthTrigger {
 public:
  bool IsThresholdCrossed(AIBehaviors& fsm) override;
};

}  // namespace sg
