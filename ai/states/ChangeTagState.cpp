/*
 * Sets the agent's tag once, on entry; later frames do nothing in this state.
 */
#include "ai/states/ChangeTagState.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

void ChangeTagState::Init(AIBehaviors& fsm) { fsm.Owner().tag = newTag; }

SG_COMPONENT(ChangeTagState, BaseState) { t.Field("newTag", &ChangeTagState::newTag); }

}  // namespace sg
