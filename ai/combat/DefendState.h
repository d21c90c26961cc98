#pragma once
#include <string>

#include "ai/combat/CooldownableState.h"

namespace sg {

// Stands still behind its guard: isDefending is set while it runs, and the object of
// defensiveCallScript hears startDefendMethodName at entry and endDefendMethodName at exit
// (with this state as the argument).
//
//   entry  isDefending; start message; sound
//   frame  stand, no turning
//   exit   not defending; end message, and with it the cooldown starts
class DefendState : public CooldownableState {
 public:
  float defensiveBonus = 0;  // designer data
  Ref<Component> defensiveCallScript;
  std::string startDefendMethodName;
  std::string endDefendMethodName;

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors& fsm) override;

 private:
  void Tell(const std::string& method);
};

}  // namespace sg
