#pragma once
#include "ai/combat/AttackState.h"
#include "platform/animation/Animator.h"

namespace sg {

// An attack for a character driven by a state-machine animator: the hit lands when the
// animator's current state (on blendgraphLayerIndex) is the first animation record's and its
// time passes attackPoint. It neither moves the agent nor asks for animation.
//
//   entry  prevNormalizedTime = 0, then the attack's entry
//   frame  record's state current and prevNormalizedTime < attackPoint < time (both strict):
//          cooldown, Attack at the nearest target in sight
class BlendgraphAttackState : public AttackState {
 public:
  Ref<Animator> animator;  // found at creation below this state's parent
  float prevNormalizedTime = 0;
  int32_t blendgraphLayerIndex = 0;

  // The creation hook; the character's animator exists by then.
  void Awake() override;
  void Init(AIBehaviors& fsm) override;
  void Action(AIBehaviors& fsm) override;
};

}  // namespace sg
