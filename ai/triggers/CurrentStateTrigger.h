#pragma once
#include "ai/core/AIEnums.h"
#include "ai/core/BaseTrigger.h"

namespace sg {

// With `Is`, true while `checkState` runs; with `IsNot`, while any other state runs. The choice
// is made by `isOrNot`, so `invertResult` has no effect. Without a `checkState` no state is it
// (`IsNot` fires while any state runs); that is reported once.
class CurrentStateTrigger : public BaseTrigger {
 public:
  Ref<BaseState> checkState;
  IsAndIsNot isOrNot = IsAndIsNot::Is;

  bool Evaluate(AIBehaviors& fsm) override;
  bool CanInvertResult() const override { return false; }
};

}  // namespace sg
