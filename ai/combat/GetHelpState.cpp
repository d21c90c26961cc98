/*
 * Sends nearby tagged agents to the caller once, on entry, by writing each one's helpPoint and
 * switching its state.
 */
#include "ai/combat/GetHelpState.h"

#include "ai/combat/HelpState.h"
#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

std::vector<SceneObject*> GetHelpState::GetPotentialHelpers() { return GetWorld().FindObjectsWithTag(helpTag); }

void GetHelpState::Init(AIBehaviors& fsm) {
  Vector3 caller = fsm.thisTFM->Position();
  for (SceneObject* helper : GetPotentialHelpers()) {
    Vector3 at = helper->GetTransform().Position();
    // The distance includes height, and a helper exactly at helpRadius is left out.
    if (!(Distance(at, caller) < helpRadius)) continue;
    // A caller at (4, 2, 7) and a helper at height 0 give the goal (4, 0, 7).
    if (auto* other = helper->GetComponent<AIBehaviors>()) HelpAnotherFSM({caller.x, at.y, caller.z}, *other);
  }
  fsm.PlayAudio();
  fsm.Owner().SendMessage("OnGetHelp");
  TriggerCooldown();
}

void GetHelpState::HelpAnotherFSM(const Vector3& helpTargetPosition, AIBehaviors& otherFSM) {
  HelpState* help = otherFSM.GetState<HelpState>();
  // Agents without a HelpState carry on undisturbed.
  if (!help) return;
  // Written before the switch, so the state starts with the new goal.
  help->helpPoint = helpTargetPosition;
  otherFSM.ChangeActiveState(help);
}

SG_COMPONENT(GetHelpState, CooldownableState) {
  t.Field("helpRadius", &GetHelpState::helpRadius).Range(0, maxLength);
  t.Field("helpTag", &GetHelpState::helpTag);
}

}  // namespace sg
