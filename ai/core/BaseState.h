#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ai/core/AIAnimationState.h"
#include "ai/core/AIAnimationStates.h"
#include "ai/core/ObjectFinderOwner.h"
#include "ai/core/SavableComponent.h"
#include "platform/audio/AudioClip.h"

namespace sg {

class AIBehaviors;
class BaseTrigger;

// One thing an agent does: stand, patrol, chase, attack... The agent runs one state at a time.
//
// A concrete state derives from this class, fills in the four steps below and registers itself
// with SG_COMPONENT(MyState, BaseState) (or a subclass as base), describing only its own fields:
// the base fields come with the base. The protocol around the steps:
//   entry   InitState: times reset, target list and the state's triggers set up, Init, then a
//           random one of `animationStates` is played;
//   frame   HandleReason: the state's triggers in order (the first that fires changes the state
//           and ends the frame for this one), else Reason; when that is true, HandleAction:
//           deltaTime measured, then Action;
//   exit    StateEnded, when the agent changes to another state (or to this one again).
// A state that changes the agent's state itself does so from Reason and returns false.
class BaseState : public ObjectFinderOwner<SavableComponent> {
 public:
  bool isEnabled = true;
  std::string name;
  std::vector<Ref<BaseTrigger>> triggers;
  float movementSpeed = 1;
  float rotationSpeed = 360;  // degrees per second
  float lastActionTime = 0;
  float deltaTime = 0;  // since this state's previous action; 0 on the first action after entry
  Ref<AIAnimationStates> animationStatesComponent;  // designer data
  std::vector<Ref<AIAnimationState>> animationStates{Ref<AIAnimationState>()};
  std::shared_ptr<AudioClip> audioClip;
  float audioVolume = 1;
  float audioPitch = 1;
  float audioPitchRandomness = 0;
  bool loopAudio = false;

  const std::string& ToString() const { return name; }

  // The concrete state's own work.
  virtual void Init(AIBehaviors& fsm) = 0;
  virtual bool Reason(AIBehaviors& fsm) = 0;  // false: do not act this frame
  virtual void Action(AIBehaviors& fsm) = 0;
  virtual void StateEnded(AIBehaviors& fsm) = 0;

  // The creation hook; a subclass that extends it calls this first.
  void Awake() override;
  virtual void InitState(AIBehaviors& fsm);
  virtual void HandleAction(AIBehaviors& fsm);
  // True: the agent turns toward its target every tick while this state runs.
  virtual bool RotatesTowardTarget() const { return false; }

  void InitObjectFinder(AIBehaviors& fsm);
  void EndState(AIBehaviors& fsm) { StateEnded(fsm); }
  void InitTriggers(AIBehaviors& fsm);
  bool HandleReason(AIBehaviors& fsm);
  bool CheckTriggers(AIBehaviors& fsm);
  void CalculateDeltaTime();
  void PlayRandomAnimation(AIBehaviors& fsm);
};

}  // namespace sg
