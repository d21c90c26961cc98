#pragma once
#include <string>

#include "ai/core/BaseState.h"

namespace sg {

// Goes to an object: the one handed over (seekTarget), else the nearest tagged seekItemsWithTag.
//
//   frame: no target -> search the tag (every frame until one exists); else walk to it
//   within distanceToTargetThreshold -> (destroy it when asked) seekTargetReachedState
// The target is kept on arrival, so a target left standing is reached again at the next entry.
class SeekState : public BaseState {
 public:
  bool specifySeekTarget = false;  // a hearing trigger handed the target over; not read here
  std::string seekItemsWithTag = "Untagged";
  Ref<Transform> seekTarget;
  Ref<BaseState> seekTargetReachedState;
  float distanceToTargetThreshold = 0.25f;
  float sqrDistanceToTargetThreshold = 1;  // recomputed at every entry
  bool destroyTargetWhenReached = false;

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors& fsm) override;
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}
};

}  // namespace sg
