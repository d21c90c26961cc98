/*
 * Walks the agent to a point written from outside and hands over to the next state on arrival.
 */
#include "ai/combat/HelpState.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

void HelpState::Init(AIBehaviors& fsm) { fsm.PlayAudio(); }

bool HelpState::Reason(AIBehaviors& fsm) {
  // Arrival counts only when there is a state to go to; otherwise Action keeps steering to the
  // same point.
  if (Distance(fsm.thisPos, helpPoint) < withinHelpPointDistance && helpPointReachedState) {
    fsm.ChangeActiveState(helpPointReachedState.Get());
    // False tells that the agent has already been sent on.
    return false;
  }
  return true;
}

void HelpState::Action(AIBehaviors& fsm) { fsm.MoveAgent(helpPoint, movementSpeed, rotationSpeed); }

SG_COMPONENT(HelpState, BaseState) {
  t.Field("withinHelpPointDistance", &HelpState::withinHelpPointDistance);
  t.Field("helpPoint", &HelpState::helpPoint);
  t.Field("helpPointReachedState", &HelpState::helpPointReachedState);
}

}  // namespace sg
