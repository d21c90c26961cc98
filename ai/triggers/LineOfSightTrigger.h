#pragma once
#include "ai/core/BaseTrigger.h"

namespace sg {

// True when some target is in the agent's sight (range, field of view, nothing in between), with
// the random falloff toward the edge of the view.
class LineOfSightTrigger : public BaseTrigger {
 public:
  Ref<Transform> sightTransformOverride;  // an eye to look from instead of the agent's

  bool Evaluate(AIBehaviors& fsm) override;
};

}  // namespace sg
