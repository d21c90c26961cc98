/*
 * Runs a countdown that starts on the first evaluation without a visible target and is cancelled
 * by a sighting.
 */
#include "ai/triggers/NoPlayerInSightTrigger.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

bool NoPlayerInSightTrigger::Evaluate(AIBehaviors& fsm) {
  float now = GetWorld().time.GameTime();
  if (fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms())) {
    timerStarted = false;
    return false;
  }
  if (timerStarted) return now > triggerTime;
  // The evaluation that starts the count never fires: at time 10 with a delay of 3, the trigger
  // fires once the time is past 13.
  triggerTime = now + triggerAfterTime;
  timerStarted = true;
  return false;
}

SG_COMPONENT(NoPlayerInSightTrigger, BaseTrigger) {
  t.Field("triggerAfterTime", &NoPlayerInSightTrigger::triggerAfterTime);
  t.State("triggerTime", &NoPlayerInSightTrigger::triggerTime);
  t.State("timerStarted", &NoPlayerInSightTrigger::timerStarted);
}

}  // namespace sg
