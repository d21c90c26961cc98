/*
 * Measures speed from the distance tagged objects covered between evaluations, and drops a marker
 * that follows the first one found too fast. Init empties the position table and restarts the
 * clock, SpeedExceededForTarget fills the table and compares, and HandleSeekObject runs on as a
 * routine over later frames.
 */
#include "ai/triggers/SpeedExceededTrigger.h"

#include "platform/core/World.h"

namespace sg {

namespace {
// Index in the high half, generation in the low: index 3 with generation 2 gives 12884901890, and
// the same index with another generation gets a key of its own.
uint64_t Key(const SceneObject& o) { return uint64_t{o.HandleIndex()} << 32 | o.HandleGeneration(); }
}  // namespace

void SpeedExceededTrigger::Init(AIBehaviors&) {
  sceneObjectPreviousPositions.clear();
  previousCheckTime = GetWorld().time.GameTime();
}

bool SpeedExceededTrigger::Evaluate(AIBehaviors&) {
  float now = GetWorld().time.GameTime();
  Transform* target = nullptr;
  if (SpeedExceededForTarget(target, now)) {
    // previousCheckTime is left alone here, as is the stored position of the object that fired, so
    // its next distance and time still cover the same span.
    StartRoutine(HandleSeekObject(target));
    return true;
  }
  timeTotal += now - previousCheckTime;
  previousCheckTime = now;
  return false;
}

bool SpeedExceededTrigger::SpeedExceededForTarget(Transform*& target, float time) {
  Vector3 here = GetTransform().Position();
  float reachSq = maxDistanceFromAI * maxDistanceFromAI;
  float elapsed = time - previousCheckTime;
  // With a threshold of 2 and 0.5 seconds elapsed, an object must cover more than 1 metre: 4 ×
  // 0.25 = 1 is compared with its squared distance.
  float limitSq = speedThreshold * speedThreshold;
  for (SceneObject* o : GetWorld().FindObjectsWithTag(speedObjectsTag)) {
    Vector3 p = o->GetTransform().Position();
    auto [seen, isNew] = sceneObjectPreviousPositions.try_emplace(Key(*o), p);
    // Faster than the limit: moved more than limit × elapsed (squared on both sides).
    if (!isNew && SqrMagnitude(p - here) < reachSq && limitSq * elapsed * elapsed < SqrMagnitude(p - seen->second)) {
      target = &o->GetTransform();
      return true;
    }
    seen->second = p;
  }
  target = nullptr;
  return false;
}

Routine SpeedExceededTrigger::HandleSeekObject(Ref<Transform> speedItemTransform) {
  World& world = GetWorld();
  double destroyTime = world.time.GameTimePrecise() + keepSeekObjectAliveDuration;
  SceneObject& created = world.CreateObject("Speed Seek Object");
  created.tag = seekObjectTag;
  world.Destroy(&created, keepSeekObjectAliveDuration);
  Ref<SceneObject> marker(&created);
  while (destroyTime > world.time.GameTimePrecise()) {
    // Either object may vanish meanwhile; without the fast one the marker stays at its last
    // position until it is destroyed.
    if (speedItemTransform && marker) marker->GetTransform().SetPosition(speedItemTransform->Position());
    co_await NextFrame();
  }
}

SG_COMPONENT(SpeedExceededTrigger, BaseTrigger) {
  t.Field("speedThreshold", &SpeedExceededTrigger::speedThreshold);
  t.Field("speedObjectsTag", &SpeedExceededTrigger::speedObjectsTag);
  t.Field("seekObjectTag", &SpeedExceededTrigger::seekObjectTag);
  t.Field("maxDistanceFromAI", &SpeedExceededTrigger::maxDistanceFromAI);
  t.Field("keepSeekObjectAliveDuration", &SpeedExceededTrigger::keepSeekObjectAliveDuration);
  t.State("previousCheckTime", &SpeedExceededTrigger::previousCheckTime);
  t.State("timeTotal", &SpeedExceededTrigger::timeTotal);
}

}  // namespace sg
