#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "ai/core/BaseTrigger.h"

namespace sg {

// Fires when an object tagged `speedObjectsTag`, nearer to this trigger than `maxDistanceFromAI`,
// moved faster than `speedThreshold` since the last evaluation that did not fire. It then leaves
// a marker, "Speed Seek Object" tagged `seekObjectTag`, that follows the fast object for
// `keepSeekObjectAliveDuration` seconds and is then destroyed; a seek state looking for that tag
// walks to it. An object is never reported on the first evaluation that sees it.
class SpeedExceededTrigger : public BaseTrigger {
 public:
  float speedThreshold = 1;  // metres per second
  std::string speedObjectsTag = "Untagged";
  std::string seekObjectTag = "Untagged";
  float maxDistanceFromAI = 10;
  float keepSeekObjectAliveDuration = 10;
  // Last seen position of each watched object, by object handle.
  std::unordered_map<uint64_t, Vector3> sceneObjectPreviousPositions;
  float previousCheckTime = 0;  // of the last evaluation that did not fire
  float timeTotal = 0;          // evaluation time added up; kept for designers

  void Init(AIBehaviors& fsm) override;
  bool Evaluate(AIBehaviors& fsm) override;

  bool SpeedExceededForTarget(Transform*& target, float time);
  // Keeps the marker on the fast object until its time is up.
  Routine HandleSeekObject(Ref<Transform> speedItemTransform);
};

}  // namespace sg
