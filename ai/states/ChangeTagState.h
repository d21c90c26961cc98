#pragma once
#include <string>

#include "ai/core/BaseState.h"

namespace sg {

// Gives the agent a new tag; triggers are expected to leave it at once.
class ChangeTagState : public BaseState {
 public:
  std::string newTag = "Untagged";

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors&) override {}
  void StateEnded(AIBehaviors&) override {}
};

}  // namespace sg
