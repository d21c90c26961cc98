/*
 * Answers a hit with a sound and a cooldown, then resumes the agent's walk.
 */
#include "ai/GotHitState.h"

#include "ai/AIBehaviors.h"
#include "ai/DeadState.h"

namespace sg {

void GotHitState::Init(AIBehaviors& fsm) {
  fsm.PlayAudio();
  TriggerCooldown();
}

void GotHitState::Action(AIBehaviors& fsm) { fsm.MoveAgent(fsm.currentDestination, movementSpeed, rotationSpeed); }

// The test is by type, so subclasses of DeadState count as dead; with no current state the hit is
// allowed.
bool GotHitState::CanGetHit(AIBehaviors& fsm) { return !dynamic_cast<DeadState*>(fsm.currentState.Get()); }

SG_COMPONENT(GotHitState, CooldownableState) {
  t.Field("hitMovesPosition", &GotHitState::hitMovesPosition);
  t.Field("movePositionAmount", &GotHitState::movePositionAmount);
}

}  // namespace sg
