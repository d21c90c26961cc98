/*
 * Splits health at one threshold without gap or overlap: at exactly 50, the default, the low
 * trigger passes and the high one does not.
 */
#include "ai/triggers/HealthTrigger.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

bool HighHealthTrigger::IsThresholdCrossed(AIBehaviors& fsm) { return fsm.health > healthThreshold; }

bool LowHealthTrigger::IsThresholdCrossed(AIBehaviors& fsm) { return fsm.health <= healthThreshold; }

SG_COMPONENT(HealthTrigger, BaseTrigger) { t.Field("healthThreshold", &HealthTrigger::healthThreshold); }
SG_COMPONENT(HighHealthTrigger, HealthTrigger) {}
SG_COMPONENT(LowHealthTrigger, HealthTrigger) {}

}  // namespace sg
