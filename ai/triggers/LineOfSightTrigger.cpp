/*
 * Hands the search to the agent's GetClosestPlayerWithinSight, passing the override eye along even
 * when it is unset, and fires when a target comes back.
 */
#include "ai/triggers/LineOfSightTrigger.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

bool LineOfSightTrigger::Evaluate(AIBehaviors& fsm) {
  return fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), true, sightTransformOverride.Get()) != nullptr;
}

SG_COMPONENT(LineOfSightTrigger, BaseTrigger) {
  t.Field("sightTransformOverride", &LineOfSightTrigger::sightTransformOverride);
}

}  // namespace sg
