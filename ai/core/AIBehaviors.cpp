/*
 * Runs an enemy as a state machine driven once per tick by Update. Triggers and states call back
 * into this class: a trigger that fires ends in ChangeActiveState, and states use the movement,
 * sight, animation and sound services. Movement calls only record where to turn; the body follows
 * in the per-frame RotateAgent, on ticks when the current state asks for it. Awake must come
 * first, because it finds the physics system, the own transform and the eye that the other methods
 * use. Start then enters the initial state.
 */
#include "ai/core/AIBehaviors.h"

#include <limits>

#include "ai/combat/GotHitState.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sg {

// --- Life ------------------------------------------------------------------------------------

void AIBehaviors::Awake() {
  thisTFM = &GetTransform();
  physics = &GetWorld().System<PhysicsWorld>();
  AIAnimationStates* records = GetComponent<AIAnimationStates>();
  if (!records) records = Owner().AddComponent<AIAnimationStates>();
  // The record component on this object replaces whatever the field held before.
  animationStates = records;
  navMeshAgent = GetComponent<NavAgent>();
  objectFinder->CacheTransforms(GetWorld(), CachePoint::Creation);
  InitGlobalTriggers();
  // A supplied eye is kept only when the flag is set and the transform exists. Otherwise a child
  // object is made at eyePosition, so it moves and turns with the body.
  if (!useSightTransform || !sightTransform) {
    SceneObject& eye = GetWorld().CreateObject("Sight Transform", thisTFM);
    eye.GetTransform().SetLocalRotation(QuatIdentity);
    eye.GetTransform().SetLocalPosition(eyePosition);
    sightTransform = &eye.GetTransform();
    useSightTransform = false;
  }
  currentDestination = thisTFM->Position();
  isActive = true;
}

void AIBehaviors::Start() { ChangeActiveState(initialState.Get()); }

// The turn comes first and so uses the target left by earlier ticks. thisPos is refreshed before
// the triggers and the state run, since the distance checks measure from it.
void AIBehaviors::Update() {
  World& world = GetWorld();
  if (!isActive || !(world.time.TimeScale() > 0)) return;
  objectFinder->CacheTransforms(world, CachePoint::EveryFrame);
  if (BaseState* s = currentState.Get(); s && s->RotatesTowardTarget()) RotateAgent();
  thisPos = thisTFM->Position();
  // The index and the size are read afresh on each pass, so the loop stays valid if a trigger's
  // work changes the list.
  for (size_t i = 0; i < triggers.size(); ++i) {
    BaseTrigger* t = triggers[i].Get();
    // HandleEvaluate has already made the change when it returns true; this assignment runs no
    // further entry or exit work. The loop does not stop at a hit, so when two triggers with
    // transition states fire in one tick, both changes run and the later one stands.
    if (t && t->HandleEvaluate(*this) && t->transitionState) currentState = t->transitionState;
  }
  // currentState is read again here, so a state entered by a trigger above reasons and may act in
  // the same tick.
  if (BaseState* s = currentState.Get(); s && s->HandleReason(*this)) s->HandleAction(*this);
}

// --- The state machine -----------------------------------------------------------------------

void AIBehaviors::InitGlobalTriggers() {
  for (size_t i = 0; i < triggers.size(); ++i)
    if (BaseTrigger* t = triggers[i].Get()) t->HandleInit(*this, objectFinder);
}

// Going from A to B, A's StateEnded runs while A is still current, then B becomes current and is
// initialised, then subscribers get (B, A). Targets and global triggers are reset before the exit
// work. Passing the current state itself ends it and enters it again.
void AIBehaviors::ChangeActiveState(BaseState* newState) {
  objectFinder->CacheTransforms(GetWorld(), CachePoint::StateChanged);
  InitGlobalTriggers();
  previousState = currentState;
  if (BaseState* previous = previousState.Get()) previous->StateEnded(*this);
  if (newState) {
    // Set before InitState, so that entry work which reads currentState, such as PlayAudio, finds
    // the new state.
    currentState = newState;
    newState->InitState(*this);
  }
  // Read again: a change made inside this one (an entry that sends the agent on) has moved it.
  if (onStateChanged.Count() > 0) onStateChanged.Raise(newState, previousState.Get());
}

void AIBehaviors::ChangeActiveStateByName(const std::string& stateName) {
  if (BaseState* s = GetStateByName(stateName)) ChangeActiveState(s);
}

// An empty slot within range passes null on, which ends the current state without replacing it; an
// unknown name, by contrast, changes nothing.
void AIBehaviors::ChangeActiveStateByIndex(int index) {
  if (index >= 0 && index < StateCount()) ChangeActiveState(states[static_cast<size_t>(index)].Get());
}

BaseState* AIBehaviors::GetStateByIndex(int index) const {
  return index >= 0 && index < StateCount() ? states[static_cast<size_t>(index)].Get() : nullptr;
}

// The match is exact, and with duplicate names the earliest in the list wins.
BaseState* AIBehaviors::GetStateByName(const std::string& stateName) const {
  for (const Ref<BaseState>& s : states)
    if (s && s->name == stateName) return s.Get();
  return nullptr;
}

// Compares the addresses of the type records, so an object of a subclass does not match; the
// template version accepts subclasses.
BaseState* AIBehaviors::GetState(const TypeInfo& type) const {
  for (const Ref<BaseState>& s : states)
    if (s && &s->Type() == &type) return s.Get();
  return nullptr;
}

std::vector<BaseState*> AIBehaviors::GetStates(const TypeInfo& type) const {
  std::vector<BaseState*> out;
  for (const Ref<BaseState>& s : states)
    if (s && &s->Type() == &type) out.push_back(s.Get());
  return out;
}

// With a multiplier of 1.5, a hit of 10 takes 15 from health. The cooldown holds back only the
// reaction: a hit that CanGetHit accepts still costs health while the cooldown runs.
void AIBehaviors::GotHit(float damage) {
  GotHitState* reaction = GetState<GotHitState>();
  if (!reaction || !reaction->CanGetHit(*this)) return;
  health -= damageMultiplier * damage;
  if (reaction->cooledDownTime < GetWorld().time.GameTime()) ChangeActiveState(reaction);
}

// Only the list changes. If the replaced state is the current one, it keeps running until the next
// state change.
void AIBehaviors::ReplaceStateAtIndex(BaseState* newState, int index) {
  if (index >= 0 && index < StateCount()) states[static_cast<size_t>(index)] = newState;
}

// --- Movement and turning --------------------------------------------------------------------

void AIBehaviors::MoveAgent(Transform* target, float targetSpeed, float rotationSpeed) {
  // Callers check the target; a missing one has no position to go to.
  if (!target) return;
  // Remembers the object itself, so later per-frame turns follow it as it moves; the call below
  // knows only its present position.
  RotateAgent(target, rotationSpeed);
  MoveAgent(target->Position(), targetSpeed, rotationSpeed);
}

// lastKnownTarget is left alone here, so while an object is still remembered and visible, the
// per-frame turn faces that object and not this point.
void AIBehaviors::MoveAgent(const Vector3& targetPoint, float targetSpeed, float rotationSpeed) {
  currentDestination = targetPoint;
  targetRotationPoint = targetPoint;
  this->rotationSpeed = rotationSpeed;
  if (NavAgent* agent = navMeshAgent.Get(); agent && agent->IsEnabled()) {
    Vector3 velocity = agent->Velocity();
    // The share of the wanted speed already reached, from 0 to 1: a velocity of length 3 with a
    // target speed of 4 gives 0.75. A target speed of 0 is handled apart to avoid dividing by
    // zero.
    float reached = targetSpeed == 0 ? 0.0f : Clamp01(Magnitude(velocity) / targetSpeed);
    agent->speed = targetSpeed;
    agent->angularSpeed = 0;  // the body turns here, not in the crowd
    agent->SetDestination(targetPoint);
    // Steer by the velocity: hardest when it is across the heading, fading as they line up.
    float frameTime = GetWorld().time.DeltaTime();
    thisTFM->Rotate(Cross(thisTFM->Forward(), velocity) * frameTime * rotationSpeed * reached, Space::Self);
  }
  // Raised with or without a navigation agent, so a subscriber can do the moving for an object
  // that has none.
  if (externalMove.Count() > 0) externalMove.Raise(targetPoint, targetSpeed, rotationSpeed);
}

void AIBehaviors::RotateAgent(Transform* target, float rotationSpeed) {
  if (!target) return;
  targetRotationPoint = target->Position();
  lastKnownTarget = target;
  this->rotationSpeed = rotationSpeed;
}

// LookAt first gives the full wanted rotation, then RotateTowards goes back to the old one and
// limits the step. At 360 degrees per second and a frame of 0.02 seconds, the body turns at most
// 7.2 degrees. With a speed of 0 the LookAt result stands.
void AIBehaviors::RotateAgent() {
  Vector3 here = thisTFM->Position();
  Quaternion before = thisTFM->Rotation();
  Vector3 eye = GetSightPosition(sightTransform.Get());
  if (Transform* target = lastKnownTarget.Get()) {
    // Something between the eye and the target hides it (the target's own body and the agent's do not).
    Transform* hit = LineCast(eye, target->Position());
    // A hidden target is forgotten, not paused: targetRotationPoint keeps its last seen position,
    // and turning toward the object resumes only after another call names it.
    if (hit && hit != target && hit != thisTFM)
      lastKnownTarget = nullptr;
    else
      targetRotationPoint = target->Position();
  }
  // Levelled to the agent's own height, so that a target above or below does not tilt the body.
  targetRotationPoint.y = here.y;
  thisTFM->LookAt(targetRotationPoint);
  NavAgent* agent = navMeshAgent.Get();
  bool agentTurned = agent && agent->updateRotation;
  // The navigation agent's own rotation updates are off while the transform is written, and the
  // earlier setting is put back at the end.
  if (agent) agent->updateRotation = false;
  float frameTime = GetWorld().time.DeltaTime();
  if (rotationSpeed > 0 && frameTime > 0)
    thisTFM->SetRotation(RotateTowards(before, thisTFM->Rotation(), rotationSpeed * frameTime));
  if (agent) agent->updateRotation = agentTurned;
}

// --- Animation and sound ---------------------------------------------------------------------

void AIBehaviors::PlayAnimation(AIAnimationState* animState) {
  // Subscribers take precedence: when there is at least one, the callback component gets no
  // message. They may receive a null record.
  if (onPlayAnimation.Count() > 0) {
    onPlayAnimation.Raise(animState);
    return;
  }
  Component* receiver = animationCallbackComponent.Get();
  if (receiver && animState && !animationCallbackMethodName.empty())
    receiver->Owner().SendMessage(animationCallbackMethodName, Value(ObjectRefValue{Ref<Object>(animState)}), true);
}

void AIBehaviors::PlayAudio() {
  BaseState* state = currentState.Get();
  if (!state || !state->audioClip) return;
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) source = Owner().AddComponent<AudioSource>();
  source->loop = state->loopAudio;
  source->volume = state->audioVolume;
  // The random value is spread over -1 to 1. With pitch 1, randomness 0.2 and a draw of 0.75, the
  // result is 1 + 0.2 * 0.5 = 1.1.
  source->pitch = state->audioPitch + state->audioPitchRandomness * (2.0f * GetWorld().random.Value() - 1.0f);
  source->clip = state->audioClip;
  source->Play();
}

// --- Targets and sight -----------------------------------------------------------------------

Transform* AIBehaviors::GetClosestPlayer(const std::vector<Ref<Transform>>& playerTransforms,
                                         float* squareDistance) const {
  // Distances stay squared, which keeps their order without a square root. They are measured from
  // thisPos, the position stored by the latest Update.
  Transform* best = nullptr;
  float bestSq = std::numeric_limits<float>::infinity();
  for (const Ref<Transform>& r : playerTransforms) {
    Transform* t = r.Get();
    if (!t) continue;
    float sq = SqrMagnitude(t->Position() - thisPos);
    if (sq < bestSq) {
      best = t;
      bestSq = sq;
    }
  }
  if (squareDistance) *squareDistance = bestSq;
  return best;
}

Transform* AIBehaviors::GetClosestPlayerWithinSight(const std::vector<Ref<Transform>>& playerTransforms,
                                                    bool includeSightFalloff, Transform* sightTransformOverride) {
  return GetClosestPlayerWithinSight(playerTransforms, nullptr, includeSightFalloff, sightTransformOverride);
}

Transform* AIBehaviors::GetClosestPlayerWithinSight(const std::vector<Ref<Transform>>& playerTransforms,
                                                    float* squareDistance, bool includeSightFalloff,
                                                    Transform* sightTransformOverride) {
  Transform* best = nullptr;
  float bestSq = std::numeric_limits<float>::infinity();
  float rangeSq = sightDistance * sightDistance;
  float halfView = sightFOV * 0.5f;
  Transform* eyeTransform = sightTransformOverride ? sightTransformOverride : sightTransform.Get();
  Vector3 look = eyeTransform ? eyeTransform->Forward() : thisTFM->Forward();
  Vector3 eye = GetSightPosition(eyeTransform);
  for (const Ref<Transform>& r : playerTransforms) {
    Transform* t = r.Get();
    if (!t) continue;
    Vector3 p = t->Position();
    Vector3 d = p - thisPos;
    float sq = SqrMagnitude(d);
    // Range is tested on squares: with a sightDistance of 50, a target 30 away gives 900 against
    // 2500. Candidates farther than the best so far are dropped before the line cast.
    if (!(sq < rangeSq) || (best && sq > bestSq)) continue;
    float angle = Angle(d, look);
    if (!(angle < halfView)) continue;
    if (useSightFalloff && includeSightFalloff) {
      // The chance of being missed grows with the angle: with a field of view of 180, a target 45
      // degrees off gives 45 / 90 = 0.5 and is missed about half the time. Each call draws anew.
      float falloff = sightFOV == 0 ? 0.0f : Clamp01(angle / halfView);
      if (GetWorld().random.Value() < falloff) continue;
    }
    Transform* hit = LineCast(eye, p);
    // No hit means a clear line. Hitting the target's own body or the agent's does not count as
    // blocked.
    if (hit && hit != t && hit != thisTFM) continue;
    best = t;
    bestSq = sq;
  }
  if (squareDistance) *squareDistance = bestSq;
  return best;
}

// The override comes first, then the agent's eye; without either, eyePosition is added to the
// position without being turned by the body's rotation.
Vector3 AIBehaviors::GetSightPosition(Transform* sightTransformOverride) const {
  Transform* t = sightTransformOverride ? sightTransformOverride : sightTransform.Get();
  return t ? t->Position() : thisTFM->Position() + eyePosition;
}

Vector3 AIBehaviors::GetSightDirection(Transform* sightTransformOverride) const {
  if (sightTransformOverride) return sightTransformOverride->Forward();
  if (Transform* t = sightTransform.Get()) return t->Forward();
  return thisTFM->Forward();
}

Transform* AIBehaviors::LineCast(const Vector3& from, const Vector3& to) const {
  RaycastHit hit;
  if (!physics->Linecast(from, to, raycastLayers, &hit)) return nullptr;
  // What was hit is the body that moves the collider, or the collider's own object.
  return hit.rigidBody ? &hit.rigidBody->GetTransform() : &hit.object->GetTransform();
}

// --- Reflection ------------------------------------------------------------------------------

SG_COMPONENT(AIBehaviors, SavableComponent) {
  // Goes through the accessors because the member is private. Below, State entries are values the
  // code works out while running.
  t.Property("isActive", &AIBehaviors::IsActive, &AIBehaviors::SetActive, false);
  t.Field("isDefending", &AIBehaviors::isDefending);
  t.Field("damageMultiplier", &AIBehaviors::damageMultiplier);
  t.State("thisPos", &AIBehaviors::thisPos);
  t.State("navMeshAgent", &AIBehaviors::navMeshAgent);
  t.Field("useSightTransform", &AIBehaviors::useSightTransform);
  t.Field("sightTransform", &AIBehaviors::sightTransform);
  t.Field("initialState", &AIBehaviors::initialState);
  t.State("currentState", &AIBehaviors::currentState);
  t.State("previousState", &AIBehaviors::previousState);
  t.Property("stateCount", &AIBehaviors::StateCount);
  t.Field("states", &AIBehaviors::states);
  t.Field("triggers", &AIBehaviors::triggers);
  DescribeObjectFinder(t);
  t.Field("raycastLayers", &AIBehaviors::raycastLayers);
  t.Field("useSightFalloff", &AIBehaviors::useSightFalloff);
  t.Field("sightFOV", &AIBehaviors::sightFOV);
  t.Field("sightDistance", &AIBehaviors::sightDistance);
  t.Field("eyePosition", &AIBehaviors::eyePosition);
  t.Field("health", &AIBehaviors::health);
  t.Field("maxHealth", &AIBehaviors::maxHealth);
  t.Field("statesSceneObject", &AIBehaviors::statesSceneObject);
  t.Field("animationCallbackComponent", &AIBehaviors::animationCallbackComponent);
  t.Field("animationCallbackMethodName", &AIBehaviors::animationCallbackMethodName);
  t.Field("animationStates", &AIBehaviors::animationStates);
  t.State("currentDestination", &AIBehaviors::currentDestination);
  t.State("lastKnownTarget", &AIBehaviors::lastKnownTarget);
  t.State("targetRotationPoint", &AIBehaviors::targetRotationPoint);
  t.Field("rotationSpeed", &AIBehaviors::rotationSpeed);
  t.Method("SetActive", &AIBehaviors::SetActive);
  t.Method("ChangeActiveStateByName", &AIBehaviors::ChangeActiveStateByName);
  t.Method("ChangeActiveStateByIndex", &AIBehaviors::ChangeActiveStateByIndex);
  t.Method("SetHealthValue", &AIBehaviors::SetHealthValue);
  t.Method("AddHealthValue", &AIBehaviors::AddHealthValue);
  t.Method("SubtractHealthValue", &AIBehaviors::SubtractHealthValue);
  t.Method("GotHit", &AIBehaviors::GotHit);
  t.Method("PlayAudio", &AIBehaviors::PlayAudio);
}

}  // namespace sg
