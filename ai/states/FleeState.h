#pragma once
#include <string>
#include <vector>

#include "ai/core/BaseState.h"

namespace sg {

// How a fleeing agent picks where to run.
enum class FleeMode {
  NearestTaggedObject = 0,    // the nearest object tagged fleeTargetTag
  FixedTarget = 1,            // fleeToTarget
  Direction = 2,              // along fleeDirection, step by step
  AwayFromNearestPlayer = 3,  // straight away from the nearest target, step by step
};

// Runs to safety.
//
//   enter: the safe places (objects tagged fleeTargetTag) are gathered once
//   frame: run as fleeMode says; a safe place within distanceToTargetThreshold -> fleeTargetReachedState
// The step modes set no safe place, so they run until a trigger stops them.
class FleeState : public BaseState {
 public:
  FleeMode fleeMode = FleeMode::AwayFromNearestPlayer;
  std::string fleeTargetTag = "Untagged";
  Ref<Transform> fleeToTarget;
  Vector3 fleeDirection{0, 0, 0};   // world axes
  float directionSeekDistance = 1;  // length of one flee step
  Ref<Transform> currentTarget;     // the safe place being run to
  Ref<BaseState> fleeTargetReachedState;
  float distanceToTargetThreshold = 1;
  float sqrDistanceToTargetThreshold = 1;  // recomputed at every entry
  std::vector<Ref<SceneObject>> fleeToObjects;
  float startFleeDistance = 5;  // designer data; nothing reads it

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors& fsm) override;
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}
};

}  // namespace sg
