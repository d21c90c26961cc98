/*
 * Halts the agent on entry and removes its object once a deadline fixed at that moment has passed.
 */
#include "ai/combat/DeadState.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void DeadState::Init(AIBehaviors& fsm) {
  fsm.PlayAudio();
  fsm.MoveAgent(fsm.thisTFM, 0, 0);
  // A time of 0 or less leaves the body in place for good; 5 entered at 20 removes it in the first
  // frame after 25.
  destroyThis = destroyAfterTime > 0;
  destroyTime = GetWorld().time.GameTime() + destroyAfterTime;
}

void DeadState::Action(AIBehaviors& fsm) {
  if (destroyThis && GetWorld().time.GameTime() > destroyTime) GetWorld().Destroy(&fsm.Owner());
}

SG_COMPONENT(DeadState, BaseState) {
  t.Field("destroyAfterTime", &DeadState::destroyAfterTime);
  t.State("destroyThis", &DeadState::destroyThis);
  t.State("destroyTime", &DeadState::destroyTime);
}

}  // namespace sg
