#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "ai/core/ObjectFinderOwner.h"
#include "ai/core/SavableComponent.h"
#include "platform/core/Log.h"

namespace sg {

class AIBehaviors;
class BaseState;

// A yes/no question about an agent or its surroundings; when it fires, the agent changes to
// `transitionState`. Triggers sit on a state (tried in order, the first that fires wins) or on
// the agent (all tried every tick).
//
// A concrete trigger derives from this class, answers Evaluate (and Init when it keeps state
// between frames, run each time its owner is initialised), and registers itself with
// SG_COMPONENT(MyTrigger, BaseTrigger), describing only its own fields. HandleEvaluate wraps the
// answer: a disabled trigger never fires, `invertResult` flips the answer (unless
// CanInvertResult says no), and a trigger with sub-triggers fires only when one of them fires too.
class BaseTrigger : public ObjectFinderOwner<SavableComponent> {
 public:
  Ref<BaseState> transitionState;  // may be empty: the current state then ends and stays
  Ref<BaseTrigger> parentTrigger;  // set for sub-triggers when they are created
  std::vector<Ref<BaseTrigger>> subTriggers;
  bool invertResult = false;

  virtual void Init(AIBehaviors& fsm);
  virtual bool Evaluate(AIBehaviors& fsm) = 0;
  // The creation hook; a subclass that extends it calls this first.
  void Awake() override;
  virtual bool CanInvertResult() const { return true; }
  virtual void ChangeToTransitionState(AIBehaviors& fsm);

  void HandleInit(AIBehaviors& fsm, const std::shared_ptr<TaggedObjectFinder>& parentObjectFinder);
  bool HandleEvaluate(AIBehaviors& fsm);
  bool CheckSubTriggers(AIBehaviors& fsm);
  void AddSubTrigger(BaseTrigger* subTrigger);

 protected:
  // A setting this trigger cannot work with: one line naming the enemy and the trigger, logged
  // the first time only (the caller then reads as not firing, unless its rules say otherwise).
  void ReportSetting(AIBehaviors& fsm, std::string_view problem, LogLevel level = LogLevel::Error);

 private:
  bool LeadsBackHere(const BaseTrigger& sub);
  bool settingReported = false;
};

}  // namespace sg
