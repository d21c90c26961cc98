/*
 * Holds the agent for a rest begun on entry, then resumes its walk; the inherited HandleAction
 * keeps Action from running until the rest is over.
 */
#include "ai/combat/GotHitState.h"

#include "ai/combat/DeadState.h"
#include "ai/core/AIBehaviors.h"

namespace sg {

void GotHitState::Init(AIBehaviors& fsm) {
  fsm.PlayAudio();
  TriggerCooldown();
}

void GotHitState::Action(AIBehaviors& fsm) { fsm.MoveAgent(fsm.currentDestination, movementSpeed, rotationSpeed); }

// Looks at the agent's current state, not at this one.
bool GotHitState::CanGetHit(AIBehaviors& fsm) { return !dynamic_cast<DeadState*>(fsm.currentState.Get()); }

SG_COMPONENT(GotHitState, CooldownableState) {
  t.Field("hitMovesPosition", &GotHitState::hitMovesPosition);
  t.Field("movePositionAmount", &GotHitState::movePositionAmount);
}

}  // namespace sg
