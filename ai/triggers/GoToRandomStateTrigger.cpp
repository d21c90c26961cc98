/*
 * Draws a weighted random state. Evaluate stores the draw in result, and ChangeToTransitionState
 * goes there, so it must run after an evaluation.
 */
#include "ai/triggers/GoToRandomStateTrigger.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

bool GoToRandomStateTrigger::Evaluate(AIBehaviors& fsm) {
  BaseState* drawn = nullptr;
  GetRandomResult(fsm, drawn, GetWorld().random.Value());
  result = drawn;
  return true;
}

bool GoToRandomStateTrigger::GetRandomResult(AIBehaviors& fsm, BaseState*& resultState, float randomValue) {
  // The fallback for an empty list or a draw below every slice.
  resultState = transitionState.Get();
  if (states.empty()) {
    ReportSetting(fsm, "The 'Go To Random State Trigger' requires at least 1 possible state!", LogLevel::Warning);
    return true;
  }
  if (weights.size() < states.size()) ReportSetting(fsm, "fewer weights than states; the missing ones count as 0");
  // Walk down from 1: candidate i owns the slice of width weights[i] just below what is left.
  float remaining = 1;
  for (size_t i = 0; i < states.size(); ++i) {
    float weight = i < weights.size() ? weights[i] : 0.0f;
    // With weights 0.5 and 0.3, a draw of 0.6 takes the first state (0.5 < 0.6), 0.4 the second
    // (0.2 < 0.4), and 0.1 falls through to transitionState.
    if (remaining - weight < randomValue) {
      resultState = states[i].Get();
      return true;
    }
    remaining -= weight;
  }
  return true;
}

void GoToRandomStateTrigger::ChangeToTransitionState(AIBehaviors& fsm) { fsm.ChangeActiveState(result.Get()); }

SG_COMPONENT(GoToRandomStateTrigger, BaseTrigger) {
  t.Field("states", &GoToRandomStateTrigger::states);
  t.Field("weights", &GoToRandomStateTrigger::weights);
  t.State("result", &GoToRandomStateTrigger::result);
}

}  // namespace sg
