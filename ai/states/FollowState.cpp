/*
 * Follows the nearest visible target at a walking or a chasing speed. Reason does the looking and
 * stores the target, its position and the mode; Action turns these into a move order, so it relies
 * on Reason having run first. Reason returns true in each case and never changes the state itself.
 */
#include "ai/states/FollowState.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

void FollowState::Init(AIBehaviors& fsm) {
  fsm.PlayAudio();
  // The agent's own position is the first goal, so it stays put until something is seen instead of
  // walking to a sighting from an earlier visit.
  lastSightedPlayerLocation = fsm.thisTFM->Position();
}

bool FollowState::Reason(AIBehaviors& fsm) {
  float sq = 0;
  Transform* seen = fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), &sq, false, nullptr);
  if (!seen) {
    // Only the target is cleared; its last position stays for Action to walk to.
    lastSightedPlayer = nullptr;
    return true;
  }
  // Distances are compared squared. With the defaults, 25 away (625 > 400) means Normal and 8 away
  // (64 < 100) means Chase; at 15 the mode is kept, so the speed does not flip back and forth at a
  // single border.
  if (sq > breakChaseDistance * breakChaseDistance)
    curFollowMode = FollowMode::Normal;
  else if (sq < startChaseDistance * startChaseDistance)
    curFollowMode = FollowMode::Chase;
  lastSightedPlayer = seen;
  lastSightedPlayerLocation = seen->Position();
  return true;
}

void FollowState::Action(AIBehaviors& fsm) {
  float speed = curFollowMode == FollowMode::Chase ? chaseSpeed : movementSpeed;
  if (Transform* seen = lastSightedPlayer.Get())
    fsm.MoveAgent(seen, speed, rotationSpeed);
  else
    fsm.MoveAgent(lastSightedPlayerLocation, speed, rotationSpeed);
}

SG_ENUM(FollowMode, "Normal", "Chase");

SG_COMPONENT(FollowState, BaseState) {
  t.Field("chaseSpeed", &FollowState::chaseSpeed);
  t.Field("startChaseDistance", &FollowState::startChaseDistance);
  t.Field("breakChaseDistance", &FollowState::breakChaseDistance);
  t.State("lastSightedPlayer", &FollowState::lastSightedPlayer);
  t.State("lastSightedPlayerLocation", &FollowState::lastSightedPlayerLocation);
  t.Field("curFollowMode", &FollowState::curFollowMode);
  t.Field("targetToFollow", &FollowState::targetToFollow);
  t.Field("chaseDuration", &FollowState::chaseDuration);
  t.Field("horizontalMove", &FollowState::horizontalMove);
  t.Field("verticalMove", &FollowState::verticalMove);
  t.Field("stopWhenTargetReached", &FollowState::stopWhenTargetReached);
  t.Field("passingDistance", &FollowState::passingDistance);
}

}  // namespace sg
