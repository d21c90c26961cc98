/*
 * Compares the machine's running state with a chosen one.
 */
#include "ai/triggers/CurrentStateTrigger.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

bool CurrentStateTrigger::Evaluate(AIBehaviors& fsm) {
  if (!checkState) ReportSetting(fsm, "checkState is not set; no state is it, so Is never fires and IsNot always does");
  // The second comparison flips the first for IsNot: a matching state gives true != true, which is
  // false.
  return (fsm.currentState == checkState) != (isOrNot == IsAndIsNot::IsNot);
}

SG_COMPONENT(CurrentStateTrigger, BaseTrigger) {
  t.Field("checkState", &CurrentStateTrigger::checkState);
  t.Field("isOrNot", &CurrentStateTrigger::isOrNot);
}

}  // namespace sg
