/*
 * Brackets a stationary guard with a flag on the agent and optional messages to another object,
 * one on entry and one on exit.
 */
#include "ai/combat/DefendState.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

// Uses defensiveCallScript unchecked, so callers test it first.
void DefendState::Tell(const std::string& method) {
  defensiveCallScript->Owner().SendMessage(method, Value(ObjectRefValue{Ref<Object>(this)}), true);
}

void DefendState::Init(AIBehaviors& fsm) {
  fsm.isDefending = true;
  if (defensiveCallScript && !startDefendMethodName.empty()) Tell(startDefendMethodName);
  fsm.PlayAudio();
}

// Its own position as goal, at zero speeds, holds the agent still.
void DefendState::Action(AIBehaviors& fsm) { fsm.MoveAgent(fsm.thisTFM->Position(), 0, 0); }

void DefendState::StateEnded(AIBehaviors& fsm) {
  fsm.isDefending = false;
  // With no script or no end method, leaving starts no rest.
  if (defensiveCallScript && !endDefendMethodName.empty()) {
    Tell(endDefendMethodName);
    TriggerCooldown();
  }
}

SG_COMPONENT(DefendState, CooldownableState) {
  t.Field("defensiveBonus", &DefendState::defensiveBonus);
  t.Field("defensiveCallScript", &DefendState::defensiveCallScript);
  t.Field("startDefendMethodName", &DefendState::startDefendMethodName);
  t.Field("endDefendMethodName", &DefendState::endDefendMethodName);
}

}  // namespace sg
