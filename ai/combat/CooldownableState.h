#pragma once
#include "ai/core/BaseState.h"

namespace sg {

// A state that rests between actions: TriggerCooldown() starts a rest of cooldownTime seconds
// during which Action does not run; the combat states build on it.
//
//   entry  initResetsCooldown: rest cleared; else still resting and switchStateIfStillCoolingDown:
//          -> stillCoolingDownState (entry work skipped)
//   frame  resting: wait, or -> stillCoolingDownState when switchStateIfStillCoolingDown
//          rested: Action; with hasCooldownLimit, after cooldownLimit + 1 acting frames
//          -> cooldownLimitExceededState
class CooldownableState : public BaseState {
 public:
  float cooldownTime = 0;
  float cooledDownTime = 0;  // when the rest ends
  bool initResetsCooldown = true;
  bool switchStateIfStillCoolingDown = false;
  Ref<BaseState> stillCoolingDownState;
  bool hasCooldownLimit = false;
  int32_t cooldownLimit = 3;
  Ref<BaseState> cooldownLimitExceededState;
  int32_t cooldowns = 0;  // frames acted since entry

  void InitState(AIBehaviors& fsm) override;
  void HandleAction(AIBehaviors& fsm) override;
  void TriggerCooldown();
  bool CoolDownFinished() const;
  // False when the state has already sent the agent elsewhere.
  bool InitCooldown(AIBehaviors& fsm);

 protected:
  float Now() const;
};

}  // namespace sg
