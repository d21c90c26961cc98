#pragma once
#include <vector>

#include "ai/core/AIMarkers.h"
#include "ai/core/BaseTrigger.h"

namespace sg {

// Always fires (when its sub-triggers allow) and goes to one of `states`, drawn with the
// probabilities in `weights`; whatever the weights leave over goes to `transitionState`. Not
// invertible, and not for use as a sub-trigger.
class GoToRandomStateTrigger : public BaseTrigger, public ExcludeFromSubTriggersList {
 public:
  std::vector<Ref<BaseState>> states;
  std::vector<float> weights;  // one per state; a missing one counts as 0
  Ref<BaseState> result;       // the state drawn at the last evaluation

  bool Evaluate(AIBehaviors& fsm) override;
  bool CanInvertResult() const override { return false; }
  void ChangeToTransitionState(AIBehaviors& fsm) override;

  // Always true; `randomValue` in [0, 1] picks the state.
  bool GetRandomResult(AIBehaviors& fsm, BaseState*& resultState, float randomValue);
};

}  // namespace sg
