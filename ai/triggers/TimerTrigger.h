#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// Fires once `duration` seconds (give or take a random `plusOrMinusDuration`) have passed since
// its owner was initialised, and every frame after that. Not invertible.
class TimerTrigger : public BaseTrigger {
 public:
  float duration = 1;
  float plusOrMinusDuration = 0;
  float timerExpiration = 0;  // game time from which it fires

  void Init(AIBehaviors& fsm) override;
  bool Evaluate(AIBehaviors& fsm) override;
  bool CanInvertResult() const override { return false; }

  void ResetTimer(float currentTime, float seconds) { timerExpiration = currentTime + seconds; }
  bool DidTimeExpire(float currentTime) const { return timerExpiration < currentTime; }
};

}  // namespace sg
