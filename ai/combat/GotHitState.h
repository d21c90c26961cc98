#pragma once
#include "ai/combat/CooldownableState.h"

namespace sg {

// The reaction to a hit that AIBehaviors.GotHit starts: a pause of cooldownTime, then the agent
// goes on where it was going.
//
//   entry  sound; cooldown starts
//   frame  (after the cooldown) walk on to the agent's current destination
class GotHitState : public CooldownableState {
 public:
  bool hitMovesPosition = true;  // designer data
  float movePositionAmount = 1;  // designer data

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}

  // False while the agent is dead.
  virtual bool CanGetHit(AIBehaviors& fsm);
};

}  // namespace sg
