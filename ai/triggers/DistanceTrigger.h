#pragma once
#include "ai/core/AIEnums.h"
#include "ai/core/BaseTrigger.h"

namespace sg {

// Compares the distance from the agent to each target with `distanceThreshold`. With `Any` the
// first target that passes decides; with `All` the first that fails does.
class DistanceTrigger : public BaseTrigger {
 public:
  float distanceThreshold = 1;
  DistanceNegotiation negotiationMode = DistanceNegotiation::Default;  // Default: the subclass's own

  bool Evaluate(AIBehaviors& fsm) override;
  virtual bool ResultForNoTaggedObjectsFound() const = 0;
  virtual DistanceNegotiation GetDefaultNegotiationMode() const = 0;
  virtual bool Compare(float sqrMagnitude, float sqrThreshold) const = 0;
  DistanceNegotiation GetNegotiationMode() const;
};

// Some target is nearer than the threshold (by default); false without targets.
class WithinDistanceTrigger : public DistanceTrigger {
 public:
  bool ResultForNoTaggedObjectsFound() const override { return false; }
  DistanceNegotiation GetDefaultNegotiationMode() const override { return DistanceNegotiation::Any; }
  bool Compare(float sqrMagnitude, float sqrThreshold) const override { return sqrMagnitude < sqrThreshold; }
};

// Every target is farther than the threshold (by default); true without targets.
class BeyondDistanceTrigger : public DistanceTrigger {
 public:
  bool ResultForNoTaggedObjectsFound() const override { return true; }
  DistanceNegotiation GetDefaultNegotiationMode() const override { return DistanceNegotiation::All; }
  bool Compare(float sqrMagnitude, float sqrThreshold) const override { return sqrMagnitude > sqrThreshold; }
};

}  // namespace sg
