/*
 * Asks the agent for its closest visible target and fires if there is one; `true` asks for the
 * falloff.
 */
#include "ai/LineOfSightTrigger.h"

#include "ai/AIBehaviors.h"

namespace sg {

bool LineOfSightTrigger::Evaluate(AIBehaviors& fsm) {
  return fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), true, sightTransformOverride.Get()) != nullptr;
}

SG_COMPONENT(LineOfSightTrigger, BaseTrigger) {
  t.Field("sightTransformOverride", &LineOfSightTrigger::sightTransformOverride);
}

}  // namespace sg
