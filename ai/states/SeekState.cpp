/*
 * Walks the agent to a target object and changes state on arrival. Reason finds a target when none
 * is set and otherwise tests for arrival, while Action does the walking; both work from
 * seekTarget. Init must run first, because it prepares the squared distance that Reason compares
 * with.
 */
#include "ai/states/SeekState.h"

#include <limits>

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void SeekState::Init(AIBehaviors& fsm) {
  // Squared once here so that Reason needs no square root: 0.25 becomes 0.0625.
  sqrDistanceToTargetThreshold = distanceToTargetThreshold * distanceToTargetThreshold;
  fsm.PlayAudio();
}

bool SeekState::Reason(AIBehaviors& fsm) {
  Transform* target = seekTarget.Get();
  if (!target) {
    float bestSq = std::numeric_limits<float>::infinity();
    for (SceneObject* o : GetWorld().FindObjectsWithTag(seekItemsWithTag)) {
      float sq = SqrMagnitude(o->GetTransform().Position() - fsm.thisPos);
      if (sq < bestSq) {
        bestSq = sq;
        seekTarget = &o->GetTransform();
      }
    }
    // Arrival is not tested in the call that searches, so even a target already in range is
    // reached on a later one.
    return true;
  }
  if (SqrMagnitude(fsm.thisPos - target->Position()) < sqrDistanceToTargetThreshold) {
    if (destroyTargetWhenReached) GetWorld().Destroy(&target->Owner());
    fsm.ChangeActiveState(seekTargetReachedState.Get());
    return false;
  }
  return true;
}

void SeekState::Action(AIBehaviors& fsm) {
  if (Transform* target = seekTarget.Get()) fsm.MoveAgent(target, movementSpeed, rotationSpeed);
}

SG_COMPONENT(SeekState, BaseState) {
  t.Field("specifySeekTarget", &SeekState::specifySeekTarget);
  t.Field("seekItemsWithTag", &SeekState::seekItemsWithTag);
  t.Field("seekTarget", &SeekState::seekTarget);
  t.Field("seekTargetReachedState", &SeekState::seekTargetReachedState);
  t.Field("distanceToTargetThreshold", &SeekState::distanceToTargetThreshold);
  t.State("sqrDistanceToTargetThreshold", &SeekState::sqrDistanceToTargetThreshold);
  t.Field("destroyTargetWhenReached", &SeekState::destroyTargetWhenReached);
}

}  // namespace sg
