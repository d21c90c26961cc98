#pragma once
#include <string>
#include <vector>

#include "ai/combat/CooldownableState.h"

namespace sg {

// Calls for help: every agent tagged helpTag within helpRadius (the caller too, when it carries
// the tag) is sent to its HelpState, toward the caller's place at its own height.
//
//   entry  helpers sent; sound; "OnGetHelp" to the agent's own object; cooldown starts
//   frame  nothing: triggers take the agent on
class GetHelpState : public CooldownableState {
 public:
  float helpRadius = 30;
  std::string helpTag = "Untagged";

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors&) override {}
  void StateEnded(AIBehaviors&) override {}

  virtual std::vector<SceneObject*> GetPotentialHelpers();
  void HelpAnotherFSM(const Vector3& helpTargetPosition, AIBehaviors& otherFSM);
};

}  // namespace sg
