/*
 * Runs the agent toward a goal chosen by one of four modes. Init prepares the squared reach
 * distance and the list of tagged objects, Action picks the goal and passes it to MoveAgent, and
 * Reason checks whether the goal has been reached. The two share currentTarget, which only the
 * NearestTaggedObject and FixedTarget modes set.
 */
#include "ai/states/FleeState.h"

#include <limits>

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void FleeState::Init(AIBehaviors& fsm) {
  // Squared once here so that Reason needs no root: with a threshold of 3, a target 2.5 away gives
  // 6.25 < 9 and counts as reached.
  sqrDistanceToTargetThreshold = distanceToTargetThreshold * distanceToTargetThreshold;
  fsm.PlayAudio();
  fleeToObjects.clear();
  // Objects given the tag after entry are not noticed until the state is entered again; destroyed
  // ones are skipped in Action.
  for (SceneObject* o : GetWorld().FindObjectsWithTag(fleeTargetTag)) fleeToObjects.emplace_back(o);
}

bool FleeState::Reason(AIBehaviors& fsm) {
  Transform* target = currentTarget.Get();
  if (target && SqrMagnitude(fsm.thisPos - target->Position()) < sqrDistanceToTargetThreshold) {
    fsm.ChangeActiveState(fleeTargetReachedState.Get());
    // False is returned only together with a state change.
    return false;
  }
  return true;
}

void FleeState::Action(AIBehaviors& fsm) {
  Vector3 here = fsm.thisTFM->Position();
  switch (fleeMode) {
    case FleeMode::NearestTaggedObject: {
      Vector3 from = GetTransform().Position();
      SceneObject* nearest = nullptr;
      // Starting from infinity lets the first live object win, and the strict comparison below
      // keeps the earlier one on a tie.
      float bestSq = std::numeric_limits<float>::infinity();
      for (const Ref<SceneObject>& r : fleeToObjects) {
        SceneObject* o = r.Get();
        if (!o) continue;
        float sq = SqrMagnitude(o->GetTransform().Position() - from);
        if (sq < bestSq) {
          bestSq = sq;
          nearest = o;
        }
      }
      if (!nearest) return;
      currentTarget = &nearest->GetTransform();
      fsm.MoveAgent(currentTarget.Get(), movementSpeed, rotationSpeed);
      return;
    }
    case FleeMode::FixedTarget:
      if (!fleeToTarget) {
        GetWorld().log.Warning("Flee To Target isn't set for FleeState");
        return;
      }
      currentTarget = fleeToTarget;
      fsm.MoveAgent(currentTarget.Get(), movementSpeed, rotationSpeed);
      return;
    case FleeMode::Direction:
      // The goal is set anew from the current position, so it stays ahead of the agent. The length
      // of fleeDirection counts too: (0, 0, 2) with a distance of 3 aims 6 units along z, and a
      // zero vector aims at the agent itself.
      fsm.MoveAgent(here + fleeDirection * directionSeekDistance, movementSpeed, rotationSpeed);
      return;
    case FleeMode::AwayFromNearestPlayer:
      if (Transform* threat = fsm.GetClosestPlayer(objectFinder->GetTransforms())) {
        // An agent at x = 4 with the threat at x = 1 and a distance of 1 heads for x = 5. Without
        // a threat no move is ordered.
        Vector3 away = Normalized(here - threat->Position()) * directionSeekDistance;
        fsm.MoveAgent(here + away, movementSpeed, rotationSpeed);
      }
      return;
  }
}

SG_ENUM(FleeMode, "NearestTaggedObject", "FixedTarget", "Direction", "AwayFromNearestPlayer");

SG_COMPONENT(FleeState, BaseState) {
  t.Field("fleeMode", &FleeState::fleeMode);
  t.Field("fleeTargetTag", &FleeState::fleeTargetTag);
  t.Field("fleeToTarget", &FleeState::fleeToTarget);
  t.Field("fleeDirection", &FleeState::fleeDirection);
  t.Field("directionSeekDistance", &FleeState::directionSeekDistance);
  t.State("currentTarget", &FleeState::currentTarget);
  t.Field("fleeTargetReachedState", &FleeState::fleeTargetReachedState);
  t.Field("distanceToTargetThreshold", &FleeState::distanceToTargetThreshold);
  t.State("sqrDistanceToTargetThreshold", &FleeState::sqrDistanceToTargetThreshold);
  t.State("fleeToObjects", &FleeState::fleeToObjects);
  t.Field("startFleeDistance", &FleeState::startFleeDistance);
}

}  // namespace sg
