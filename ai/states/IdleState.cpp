/*
 * Keeps the agent in place with move orders at speed 0, so that only its facing can change. A
 * marker object made on entry serves as the turn target and is destroyed on exit.
 */
#include "ai/states/IdleState.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void IdleState::Init(AIBehaviors& fsm) {
  Transform& agent = *fsm.thisTFM;
  SceneObject& marker = GetWorld().CreateObject("RotationTarget");
  targetRotationObject = &marker;
  // An agent at the origin facing +z gets its marker at (0, 0, 1).
  marker.GetTransform().SetPosition(agent.Position() + agent.Forward());
  fsm.RotateAgent(&marker.GetTransform(), rotationSpeed);
  marker.GetTransform().SetParent(&agent);  // stays ahead of the agent
  fsm.PlayAudio();
}

void IdleState::Action(AIBehaviors& fsm) {
  if (!rotatesTowardTarget) {
    // The agent's own transform as the goal, at speed 0, leaves it nowhere to go.
    fsm.MoveAgent(fsm.thisTFM, 0, rotationSpeed);
    return;
  }
  if (Transform* target = fsm.GetClosestPlayer(objectFinder->GetTransforms())) fsm.MoveAgent(target, 0, rotationSpeed);
}

void IdleState::StateEnded(AIBehaviors&) {
  // The Ref is tested because the marker, a child of the agent, may have been destroyed along with
  // it.
  if (SceneObject* marker = targetRotationObject.Get()) GetWorld().Destroy(marker);
}

SG_COMPONENT(IdleState, BaseState) {
  t.Field("rotatesTowardTarget", &IdleState::rotatesTowardTarget);
  t.State("targetRotationObject", &IdleState::targetRotationObject);
}

}  // namespace sg
