/*
 * Looks for one near target with a clear line from the agent's eye; a single such target makes the
 * answer false.
 */
#include "ai/triggers/IsObstructedFromPlayers.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

bool IsObstructedFromPlayers::Evaluate(AIBehaviors& fsm) {
  Vector3 eye = fsm.GetSightPosition(fsm.sightTransform.Get());
  float limitSq = maximumCheckDistance * maximumCheckDistance;
  for (const Ref<Transform>& r : objectFinder->GetTransforms()) {
    Transform* target = r.Get();
    if (!target) continue;
    Vector3 p = target->Position();
    // Strict, so a target exactly at the limit is ignored. Squares save a root: a limit of 100 is
    // compared as 10000.
    if (!(SqrMagnitude(eye - p) < limitSq)) continue;
    // The target's own body and the agent's do not stand in the way.
    Transform* hit = fsm.LineCast(eye, p);
    if (!hit || hit == target || hit == fsm.thisTFM) return false;
  }
  return true;
}

SG_COMPONENT(IsObstructedFromPlayers, BaseTrigger) {
  t.Field("maximumCheckDistance", &IsObstructedFromPlayers::maximumCheckDistance);
}

}  // namespace sg
