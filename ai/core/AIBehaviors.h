#pragma once
#include <string>
#include <vector>

#include "ai/core/AIAnimationState.h"
#include "ai/core/AIAnimationStates.h"
#include "ai/core/BaseState.h"
#include "ai/core/BaseTrigger.h"
#include "ai/core/ObjectFinderOwner.h"
#include "ai/core/SavableComponent.h"
#include "platform/core/Channel.h"
#include "platform/core/Register.h"
#include "platform/navigation/NavAgent.h"

namespace sg {

class PhysicsWorld;

using StateChangedDelegate = Channel<BaseState*, BaseState*>;  // (newState, previousState)
using AnimationCallbackDelegate = Channel<AIAnimationState*>;
using ExternalMoveDelegate = Channel<Vector3, float, float>;  // (targetPoint, targetSpeed, rotationSpeed)

// An enemy: runs one state at a time, lets triggers change it, and offers its states and
// triggers movement, turning, sight, animation and sound.
//
// Each frame (while active and game time runs): the agent's target list is refreshed when it is
// due, the agent turns toward its target when its state asks, its global triggers are evaluated
// (every one, in order), then the current state's HandleReason and, when that allows, HandleAction.
class AIBehaviors : public ObjectFinderOwner<SavableComponent> {
 public:
  bool isDefending = false;
  float damageMultiplier = 1;
  Transform* thisTFM = nullptr;  // own transform, set at creation
  Vector3 thisPos{0, 0, 0};      // own position, refreshed once per tick
  Ref<NavAgent> navMeshAgent;    // the one on this object, found at creation; may be absent
  bool useSightTransform = false;
  Ref<Transform> sightTransform;  // the eye; made at creation unless supplied
  Ref<BaseState> initialState;
  Ref<BaseState> currentState;  // setting it directly runs no entry or exit work
  Ref<BaseState> previousState;
  std::vector<Ref<BaseState>> states;
  std::vector<Ref<BaseTrigger>> triggers;  // global: evaluated every tick, whatever the state
  LayerMask raycastLayers;                 // what blocks sight and turning
  bool useSightFalloff = true;
  float sightFOV = 180;  // full angle, degrees
  float sightDistance = 50;
  Vector3 eyePosition{0, 1.5f, 0};
  float health = 100;
  float maxHealth = 100;               // designer data
  Ref<SceneObject> statesSceneObject;  // designer data
  Ref<Component> animationCallbackComponent;
  std::string animationCallbackMethodName;
  Ref<AIAnimationStates> animationStates;
  StateChangedDelegate onStateChanged;
  AnimationCallbackDelegate onPlayAnimation;
  ExternalMoveDelegate externalMove;
  Vector3 currentDestination{0, 0, 0};  // last movement target
  Ref<Transform> lastKnownTarget;       // what the agent keeps turning toward
  Vector3 targetRotationPoint{0, 0, 0};
  float rotationSpeed = 0;  // degrees per second of the per-frame turn; 0 turns at once

  bool IsActive() const { return isActive; }
  void SetActive(bool value) { isActive = value; }
  int StateCount() const { return static_cast<int>(states.size()); }

  // --- The state machine
  void InitGlobalTriggers();
  // Exit work of the current state, then entry work of `newState` (null: the current state
  // ends and stays current), then the subscribers of onStateChanged.
  void ChangeActiveState(BaseState* newState);
  void ChangeActiveStateByName(const std::string& stateName);  // nothing when no state has that name
  void ChangeActiveStateByIndex(int index);                    // nothing outside `states`
  const std::vector<Ref<BaseState>>& GetAllStates() const { return states; }
  BaseState* GetStateByIndex(int index) const;
  BaseState* GetStateByName(const std::string& stateName) const;
  BaseState* GetState(const TypeInfo& type) const;  // exactly of that class
  template <class T>
  T* GetState() const;  // of that class or a subclass
  std::vector<BaseState*> GetStates(const TypeInfo& type) const;
  void ReplaceAllStates(std::vector<Ref<BaseState>> newStates) { states = std::move(newStates); }
  void ReplaceStateAtIndex(BaseState* newState, int index);

  float GetHealthValue() const { return health; }
  void SetHealthValue(float healthAmount) { health = healthAmount; }
  void AddHealthValue(float healthAmount) { health += healthAmount; }
  void SubtractHealthValue(float healthAmount) { health -= healthAmount; }
  // Damage from outside: only an agent with a GotHitState is hurt, never while dead; the hit
  // reaction starts again once its cooldown is over.
  void GotHit(float damage);

  // --- Services for states and triggers
  // Toward a moving object: remembers it as the turn target, then moves toward where it is.
  void MoveAgent(Transform* target, float targetSpeed, float rotationSpeed);
  // Toward a point, through the navigation agent (steering the body by its velocity), and tells
  // the externalMove subscribers.
  void MoveAgent(const Vector3& targetPoint, float targetSpeed, float rotationSpeed);
  void RotateAgent(Transform* target, float rotationSpeed);
  // The per-frame turn toward the remembered target (or the last point, once it is out of sight).
  void RotateAgent();
  void PlayAnimation(AIAnimationState* animState);
  // Plays the current state's sound on this object's audio source (added when missing).
  void PlayAudio();
  // The nearest of the objects to thisPos (ties keep the earlier one), with its squared distance
  // (+infinity when there is none).
  Transform* GetClosestPlayer(const std::vector<Ref<Transform>>& playerTransforms,
                              float* squareDistance = nullptr) const;
  // The nearest object within sight range, field of view and line of sight (ties go to the later
  // one); with the falloff, objects toward the edge of the view are missed at random.
  Transform* GetClosestPlayerWithinSight(const std::vector<Ref<Transform>>& playerTransforms,
                                         bool includeSightFalloff = false, Transform* sightTransformOverride = nullptr);
  Transform* GetClosestPlayerWithinSight(const std::vector<Ref<Transform>>& playerTransforms, float* squareDistance,
                                         bool includeSightFalloff, Transform* sightTransformOverride);
  Vector3 GetSightPosition(Transform* sightTransformOverride) const;
  Vector3 GetSightDirection(Transform* sightTransformOverride) const;
  // The transform of the first thing a line from `from` to `to` hits on raycastLayers (the body
  // that moves the collider, else the collider's object), or null.
  Transform* LineCast(const Vector3& from, const Vector3& to) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool isActive = false;
  PhysicsWorld* physics = nullptr;
};

template <class T>
T* AIBehaviors::GetState() const {
  for (const Ref<BaseState>& s : states)
    if (T* t = dynamic_cast<T*>(s.Get())) return t;
  return nullptr;
}

}  // namespace sg
