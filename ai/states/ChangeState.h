#pragma once
#include "ai/core/BaseState.h"

namespace sg {

// Turns the agent into something else: on its first action a copy of `changeInto` takes the
// agent's place and the agent's object is destroyed (at the end of that frame). Without a
// `changeInto` the agent stays, idle in this state; that is reported once.
class ChangeState : public BaseState {
 public:
  Ref<SceneObject> changeInto;  // a template: an inactive object of the scene or a prefab instance

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}

 private:
  bool reported = false;
};

}  // namespace sg
