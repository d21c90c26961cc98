/*
 * Wraps a concrete state's Init, Reason and Action in the shared work on targets, triggers, timing
 * and animation. The agent calls InitState on entry, then HandleReason each tick, and HandleAction
 * when that returned true. lastActionTime links them: entry sets it and each action moves it on.
 */
#include "ai/core/BaseState.h"

#include <algorithm>

#include "ai/core/AIBehaviors.h"
#include "ai/core/BaseTrigger.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

void BaseState::Awake() { objectFinder->CacheTransforms(GetWorld(), CachePoint::Creation); }

void BaseState::InitState(AIBehaviors& fsm) {
  lastActionTime = GetWorld().time.GameTime();
  deltaTime = 0;
  InitObjectFinder(fsm);
  InitTriggers(fsm);
  Init(fsm);
  PlayRandomAnimation(fsm);
}

void BaseState::InitObjectFinder(AIBehaviors& fsm) {
  // The refresh is needed only when KeepOwnFinderOrShare returns true; ChangeActiveState has
  // already refreshed the agent's finder.
  if (KeepOwnFinderOrShare(fsm.objectFinder)) objectFinder->CacheTransforms(GetWorld(), CachePoint::StateChanged);
}

void BaseState::InitTriggers(AIBehaviors& fsm) {
  for (size_t i = 0; i < triggers.size(); ++i)
    if (BaseTrigger* t = triggers[i].Get()) t->HandleInit(fsm, objectFinder);
}

bool BaseState::HandleReason(AIBehaviors& fsm) {
  objectFinder->CacheTransforms(GetWorld(), CachePoint::EveryFrame);
  // The trigger that fired has already changed the agent's state, so false keeps this one from
  // acting afterwards.
  if (CheckTriggers(fsm)) return false;
  return Reason(fsm);
}

bool BaseState::CheckTriggers(AIBehaviors& fsm) {
  for (size_t i = 0; i < triggers.size(); ++i)
    if (BaseTrigger* t = triggers[i].Get(); t && t->HandleEvaluate(fsm)) return true;
  return false;
}

void BaseState::CalculateDeltaTime() {
  float now = GetWorld().time.GameTime();
  deltaTime = now - lastActionTime;
  lastActionTime = now;
}

void BaseState::HandleAction(AIBehaviors& fsm) {
  CalculateDeltaTime();
  Action(fsm);
}

void BaseState::PlayRandomAnimation(AIBehaviors& fsm) {
  if (animationStates.empty()) return;
  int count = static_cast<int>(animationStates.size());
  // With three entries, a draw of 0.7 gives 2.1 and so index 2; a draw of 1 would give 3 and is
  // held to 2.
  int index = std::min(static_cast<int>(GetWorld().random.Value() * static_cast<float>(count)), count - 1);
  fsm.PlayAnimation(animationStates[static_cast<size_t>(index)].Get());
}

SG_COMPONENT(BaseState, SavableComponent) {
  t.Field("isEnabled", &BaseState::isEnabled);
  t.Field("name", &BaseState::name);
  t.Field("triggers", &BaseState::triggers);
  DescribeObjectFinder(t);
  t.Field("movementSpeed", &BaseState::movementSpeed);
  t.Field("rotationSpeed", &BaseState::rotationSpeed);
  t.State("lastActionTime", &BaseState::lastActionTime);
  t.State("deltaTime", &BaseState::deltaTime);
  t.Field("animationStatesComponent", &BaseState::animationStatesComponent);
  t.Field("animationStates", &BaseState::animationStates);
  t.Field("audioClip", &BaseState::audioClip);
  t.Field("audioVolume", &BaseState::audioVolume);
  t.Field("audioPitch", &BaseState::audioPitch);
  t.Field("audioPitchRandomness", &BaseState::audioPitchRandomness);
  t.Field("loopAudio", &BaseState::loopAudio);
}

}  // namespace sg
