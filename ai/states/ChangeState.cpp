/*
 * Swaps the agent for a copy of a template. Init only plays the audio; Action makes the copy at
 * the agent's position and rotation, then destroys the agent's object.
 */
#include "ai/states/ChangeState.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void ChangeState::Init(AIBehaviors& fsm) { fsm.PlayAudio(); }

void ChangeState::Action(AIBehaviors& fsm) {
  World& world = GetWorld();
  // Looked up on each action, so a template assigned later still brings about the change.
  SceneObject* replacement = changeInto.Get();
  if (!replacement) {
    if (!reported)
      world.log.Error("enemy \"{}\": ChangeState on \"{}\": changeInto is not set; the enemy stays as it is",
                      fsm.Owner().Path(), Owner().Path());
    reported = true;
    return;
  }
  SceneObject* copy = world.Instantiate(*replacement, fsm.thisTFM->Position(), fsm.thisTFM->Rotation());
  if (copy) copy->SetActive(true);  // templates kept in a scene are inactive, so they do not act
  // The agent's object is meant, which need not be the object this state sits on.
  world.Destroy(&fsm.Owner());
}

SG_COMPONENT(ChangeState, BaseState) { t.Field("changeInto", &ChangeState::changeInto); }

}  // namespace sg
