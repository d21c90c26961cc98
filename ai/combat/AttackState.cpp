/*
 * Lands hits in step with an animation: each acting frame samples a clip position, compares it
 * with the sample before and calls Attack when attackPoint lies between the two. Init has to come
 * first, since it finds the clip player and the length that Action works with. Both ways of
 * sampling write curAnimPosition, so the simulation carries on from where the clip was last read.
 * Attack may move the agent to another state, so Action leaves it to the very end.
 */
#include "ai/combat/AttackState.h"

#include <cmath>

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void AttackState::Awake() {
  CooldownableState::Awake();
  // Scenes group their enemies under shared objects, so the character is the agent's object
  // above this state rather than the top of the hierarchy.
  auto* agent = Owner().GetComponentInParent<AIBehaviors>();
  SceneObject& character = agent ? agent->Owner() : GetTransform().Root().Owner();
  skinnedMeshRenderer = character.GetComponentInChildren<SkinnedMeshRenderer>(true);
}

void AttackState::Init(AIBehaviors& fsm) {
  // The agent's own transform as goal, with speed 0, makes it stop.
  fsm.MoveAgent(fsm.thisTFM, 0, rotationSpeed);
  attackAnimation = fsm.Owner().GetComponentInChildren<ClipPlayer>();
  // Action divides by this length, so an unknown clip counts as one second long.
  animationLength = 1;
  if (ClipPlayer* player = attackAnimation.Get(); player && !attackAnimName.empty() && player->HasState(attackAnimName))
    animationLength = player->State(attackAnimName)->Length();
}

bool AttackState::ClipReadable() const {
  const Renderer* body = skinnedMeshRenderer.Get();
  const ClipPlayer* player = attackAnimation.Get();
  // An unseen body still gives a usable position when its player animates regardless of
  // visibility.
  return !body || body->IsVisible() || (player && player->cullingType == CullingType::AlwaysAnimate);
}

void AttackState::Action(AIBehaviors& fsm) {
  Transform* target = fsm.GetClosestPlayer(objectFinder->GetTransforms());
  AIAnimationState* record = animationStates.empty() ? nullptr : animationStates[0].Get();
  bool readable = ClipReadable();
  if (target) fsm.MoveAgent(target, movementSpeed, rotationSpeed);
  if (record) fsm.PlayAnimation(fsm.animationStates->GetStateWithName(record->name));
  // Without a receiver the agent still walks and animates, but no hit lands and no cooldown
  // starts.
  if (!scriptWithAttackMethod || methodName.empty()) return;
  float at;
  ClipPlayer* player = attackAnimation.Get();
  if (readable && record && player && player->HasState(record->name)) {
    at = std::fmod(player->State(record->name)->NormalizedTime(), 1.0f);
  } else {
    // Wrapping before the step lets one sample pass 1, so an attackPoint of 1 can be crossed: 0.98
    // plus 0.1 s of a 2 s clip gives 1.03, and the next frame starts from 0.03.
    curAnimPosition = std::fmod(curAnimPosition, 1.0f);
    at = curAnimPosition + GetWorld().time.DeltaTime() / animationLength;
  }
  float previous = previousSamplePosition;
  curAnimPosition = at;
  previousSamplePosition = at;
  // With attackPoint 0.5, samples 0.45 then 0.52 hit; 0.52 then 0.6 do not. The target may be null
  // here, and the hit is sent all the same.
  if (previous <= attackPoint && attackPoint <= at) {
    TriggerCooldown();
    Attack(fsm, target);
  }
}

void AttackState::Attack(AIBehaviors& fsm, Transform* target) {
  AttackData attack{target, attackDamage, this};
  if (Component* receiver = scriptWithAttackMethod.Get())
    receiver->Owner().SendMessage(methodName, ToValue(attack), true);
  fsm.PlayAudio();
  attackCount += 1;
  // With attacksBeforeReload at 10, counts 1 to 10 stay here and the 11th hit clears the count and
  // leaves for reloadState.
  if (attackCount > attacksBeforeReload) {
    attackCount = 0;
    fsm.ChangeActiveState(reloadState.Get());
  }
}

SG_RECORD(AttackData) {
  r.Field("target", &AttackData::target);
  r.Field("damage", &AttackData::damage);
  r.Field("attackState", &AttackData::attackState);
}

SG_COMPONENT(AttackState, CooldownableState) {
  t.Field("attackDamage", &AttackState::attackDamage);
  t.Field("attackAnimName", &AttackState::attackAnimName);
  t.Field("attackPoint", &AttackState::attackPoint);
  t.Field("animAttackTime", &AttackState::animAttackTime);
  t.Field("scriptWithAttackMethod", &AttackState::scriptWithAttackMethod);
  t.Field("methodName", &AttackState::methodName);
  t.State("attackAnimation", &AttackState::attackAnimation);
  t.State("animationLength", &AttackState::animationLength);
  t.State("curAnimPosition", &AttackState::curAnimPosition);
  t.State("previousSamplePosition", &AttackState::previousSamplePosition);
  t.Field("attacksBeforeReload", &AttackState::attacksBeforeReload);
  t.State("attackCount", &AttackState::attackCount);
  t.Field("reloadState", &AttackState::reloadState);
  t.State("skinnedMeshRenderer", &AttackState::skinnedMeshRenderer);
}

}  // namespace sg
