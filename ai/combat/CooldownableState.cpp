/*
 * Gates a state's entry and its per-frame action behind a rest that ends at cooledDownTime.
 * InitState and HandleAction pass on to BaseState only when the gate is open; otherwise they wait
 * or send the agent to another state. Derived states start the rest themselves through
 * TriggerCooldown.
 */
#include "ai/combat/CooldownableState.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

float CooldownableState::Now() const { return GetWorld().time.GameTime(); }

void CooldownableState::InitState(AIBehaviors& fsm) {
  if (InitCooldown(fsm)) BaseState::InitState(fsm);
}

bool CooldownableState::InitCooldown(AIBehaviors& fsm) {
  // Cleared before the early return, so an entry that is turned away restarts the count too.
  cooldowns = 0;
  if (initResetsCooldown) {
    cooledDownTime = 0;
    return true;
  }
  // The end moment still counts as resting: a 2 s rest begun at 10 holds at 12 and is over just
  // after, which matches the strict test in CoolDownFinished.
  if (switchStateIfStillCoolingDown && Now() <= cooledDownTime) {
    if (stillCoolingDownState.Get() != this) {
      fsm.ChangeActiveState(stillCoolingDownState.Get());
      return false;
    }
    // Entering itself again from here would repeat without end, so the state warns and goes on
    // with its normal entry.
    GetWorld().log.Warning(
        "Switching back to the same state when a cooldown isn't finished would lock up the system, choose another "
        "state other than '{}' in the state '{}'",
        name, name);
  }
  return true;
}

void CooldownableState::HandleAction(AIBehaviors& fsm) {
  if (Now() <= cooledDownTime) {
    if (switchStateIfStillCoolingDown) fsm.ChangeActiveState(stillCoolingDownState.Get());
    return;
  }
  if (!hasCooldownLimit) {
    // Acting frames are counted, not rests: with cooldownLimit 3, counts 0 to 3 act and the fifth
    // frame leaves.
    BaseState::HandleAction(fsm);
  } else if (cooldowns <= cooldownLimit) {
    cooldowns += 1;
    BaseState::HandleAction(fsm);
  } else {
    fsm.ChangeActiveState(cooldownLimitExceededState.Get());
  }
}

void CooldownableState::TriggerCooldown() { cooledDownTime = Now() + cooldownTime; }

bool CooldownableState::CoolDownFinished() const { return cooledDownTime < Now(); }

SG_COMPONENT(CooldownableState, BaseState) {
  t.Field("cooldownTime", &CooldownableState::cooldownTime);
  t.State("cooledDownTime", &CooldownableState::cooledDownTime);
  t.Field("initResetsCooldown", &CooldownableState::initResetsCooldown);
  t.Field("switchStateIfStillCoolingDown", &CooldownableState::switchStateIfStillCoolingDown);
  t.Field("stillCoolingDownState", &CooldownableState::stillCoolingDownState);
  t.Field("hasCooldownLimit", &CooldownableState::hasCooldownLimit);
  t.Field("cooldownLimit", &CooldownableState::cooldownLimit);
  t.Field("cooldownLimitExceededState", &CooldownableState::cooldownLimitExceededState);
  t.State("cooldowns", &CooldownableState::cooldowns);
}

}  // namespace sg
