#pragma once
#include "ai/core/BaseState.h"

namespace sg {

// Goes where another agent called for help (the caller writes helpPoint, then changes this
// agent into this state).
//
//   frame: walk to helpPoint; within withinHelpPointDistance -> helpPointReachedState
//          (without one it waits at the point)
class HelpState : public BaseState {
 public:
  float withinHelpPointDistance = 1;
  Vector3 helpPoint{0, 0, 0};
  Ref<BaseState> helpPointReachedState;

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors& fsm) override;
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}
};

}  // namespace sg
