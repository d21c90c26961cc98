#pragma once
#include "ai/core/BaseState.h"

namespace sg {

// Stands in place, optionally facing the nearest target.
//
//   enter: a "RotationTarget" marker 1 m ahead becomes the turn target
//   frame: turn toward the nearest target (rotatesTowardTarget) or keep still; triggers leave
//   exit:  the marker goes
class IdleState : public BaseState {
 public:
  bool rotatesTowardTarget = false;
  Ref<SceneObject> targetRotationObject;  // the marker made at entry

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors& fsm) override;
  bool RotatesTowardTarget() const override { return rotatesTowardTarget; }
};

}  // namespace sg
