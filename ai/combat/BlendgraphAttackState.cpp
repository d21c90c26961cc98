/*
 * Times hits by watching an animator that something else drives, replacing the base class's
 * sampling and walking but reusing its Attack and cooldown. Awake finds the animator, Init rewinds
 * the remembered time, and Action compares that time with the current one.
 */
#include "ai/combat/BlendgraphAttackState.h"

#include <cmath>

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void BlendgraphAttackState::Awake() {
  AttackState::Awake();
  Transform* parent = GetTransform().Parent();
  if (parent) animator = parent->Owner().GetComponentInChildren<Animator>(true);
  // A missing animator is only reported; Action then returns at once and the state never hits.
  if (!animator) GetWorld().log.Warning("An Animator component must be attached when using the {}", Type().name);
}

void BlendgraphAttackState::Init(AIBehaviors& fsm) {
  prevNormalizedTime = 0;
  AttackState::Init(fsm);
}

void BlendgraphAttackState::Action(AIBehaviors& fsm) {
  Animator* graph = animator.Get();
  AIAnimationState* record = animationStates.empty() ? nullptr : animationStates[0].Get();
  if (!graph || !record) return;
  AnimatorStateInfo info = graph->GetCurrentStateInfo(blendgraphLayerIndex);
  // While another animation plays, prevNormalizedTime keeps its last value.
  if (Animator::StringToHash(record->name) != info.nameHash) return;
  // Whole loops are dropped, so 2.3 becomes 0.3 and each pass through the clip can hit once more.
  float at = std::fmod(info.normalizedTime, 1.0f);
  if (at > attackPoint && attackPoint > prevNormalizedTime && scriptWithAttackMethod) {
    TriggerCooldown();
    Attack(fsm, fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), nullptr, false, nullptr));
  }
  prevNormalizedTime = at;
}

SG_COMPONENT(BlendgraphAttackState, AttackState) {
  t.State("animator", &BlendgraphAttackState::animator);
  t.State("prevNormalizedTime", &BlendgraphAttackState::prevNormalizedTime);
  t.Field("blendgraphLayerIndex", &BlendgraphAttackState::blendgraphLayerIndex);
}

}  // namespace sg
