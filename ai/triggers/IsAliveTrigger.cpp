/*
 * Reads the agent's health; exactly zero already counts as not alive.
 */
#include "ai/triggers/IsAliveTrigger.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

bool IsAliveTrigger::Evaluate(AIBehaviors& fsm) { return fsm.health > 0; }

SG_COMPONENT(IsAliveTrigger, BaseTrigger) {}

}  // namespace sg
