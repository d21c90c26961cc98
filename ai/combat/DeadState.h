#pragma once
#include "ai/core/BaseState.h"

namespace sg {

// The end: the agent stops and, with destroyAfterTime above 0, its object goes that long after.
//
//   entry  sound; stop; destroyTime = now + destroyAfterTime
//   frame  destroyThis and past destroyTime: the agent's object is destroyed
class DeadState : public BaseState {
 public:
  float destroyAfterTime = 0;
  bool destroyThis = false;
  float destroyTime = 0;

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}
};

}  // namespace sg
