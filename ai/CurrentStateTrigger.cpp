/*
 * Fires on whether the agent is in one chosen state, or is not.
 */
#include "ai/CurrentStateTrigger.h"

#include "ai/AIBehaviors.h"

namespace sg {

bool CurrentStateTrigger::Evaluate(AIBehaviors& fsm) {
  if (!checkState) {
    ReportSetting(fsm, "checkState is not set; it never fires");
    return false;
  }
  // Unequal bools act as xor: IsNot flips the plain comparison.
  return (fsm.currentState == checkState) != (isOrNot == IsAndIsNot::IsNot);
}

SG_COMPONENT(CurrentStateTrigger, BaseTrigger) {
  t.Field("checkState", &CurrentStateTrigger::checkState);
  t.Field("isOrNot", &CurrentStateTrigger::isOrNot);
}

}  // namespace sg
