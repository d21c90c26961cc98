#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// True once no target has been in sight (no falloff, the agent's own eye) for more than
// `triggerAfterTime` seconds, and every frame after that until one is seen again. The count
// survives state changes: only a sighting restarts it.
class NoPlayerInSightTrigger : public BaseTrigger {
 public:
  float triggerAfterTime = 0;
  float triggerTime = 0;  // when it fires
  bool timerStarted = false;

  bool Evaluate(AIBehaviors& fsm) override;
};

}  // namespace sg
