#pragma once
#include "ai/core/BaseState.h"

namespace sg {

enum class FollowMode { Normal = 0, Chase = 1 };

// Follows the nearest target in sight, faster once it is close.
//
//   Normal --(nearer than startChaseDistance)--> Chase
//   Chase  --(farther than breakChaseDistance)--> Normal   (in between the mode stays)
// Out of sight, it walks to where a target was last seen, at the current mode's speed.
class FollowState : public BaseState {
 public:
  float chaseSpeed = 1;
  float startChaseDistance = 10;
  float breakChaseDistance = 20;
  Ref<Transform> lastSightedPlayer;  // seen this frame
  Vector3 lastSightedPlayerLocation{0, 0, 0};
  FollowMode curFollowMode = FollowMode::Normal;
  // Designer data; nothing reads it.
  Ref<Transform> targetToFollow;
  float chaseDuration = 10;
  bool horizontalMove = true;
  bool verticalMove = false;
  bool stopWhenTargetReached = true;
  float passingDistance = 10;

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors& fsm) override;
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}
};

}  // namespace sg
