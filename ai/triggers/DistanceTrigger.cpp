/*
 * Tests target distances against a threshold, both squared to avoid square roots. Evaluate holds
 * the shared loop, while the subclasses supply the comparison, the default mode and the answer for
 * an empty list.
 */
#include "ai/triggers/DistanceTrigger.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

DistanceNegotiation DistanceTrigger::GetNegotiationMode() const {
  return negotiationMode == DistanceNegotiation::Default ? GetDefaultNegotiationMode() : negotiationMode;
}

bool DistanceTrigger::Evaluate(AIBehaviors& fsm) {
  const std::vector<Ref<Transform>>& targets = objectFinder->GetTransforms();
  if (targets.empty()) return ResultForNoTaggedObjectsFound();
  float limitSq = distanceThreshold * distanceThreshold;
  DistanceNegotiation mode = GetNegotiationMode();
  bool matched = false;
  for (const Ref<Transform>& r : targets) {
    Transform* target = r.Get();
    if (!target) continue;
    bool m = Compare(SqrMagnitude(target->Position() - fsm.thisPos), limitSq);
    if (m && mode == DistanceNegotiation::Any) return true;
    if (!m && mode == DistanceNegotiation::All) return false;
    // Reached under Any only after a miss and under All only after a pass. If every entry is null,
    // matched stays false, unlike the empty list, where the subclass answers.
    matched = matched || m;
  }
  return matched;
}

SG_COMPONENT(DistanceTrigger, BaseTrigger) {
  t.Field("distanceThreshold", &DistanceTrigger::distanceThreshold);
  t.Field("negotiationMode", &DistanceTrigger::negotiationMode);
}
SG_COMPONENT(WithinDistanceTrigger, DistanceTrigger) {}
SG_COMPONENT(BeyondDistanceTrigger, DistanceTrigger) {}

}  // namespace sg
