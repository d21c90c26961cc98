#pragma once
#include <string>

#include "ai/combat/CooldownableState.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace sg {

class AttackState;

// One attack, as the attack message carries it to its receiver.
struct AttackData {
  Ref<Transform> target;  // what it was aimed at; may be empty
  float damage = 0;
  Ref<AttackState> attackState;  // the attacking state, and through it its agent
};

// Times a hit to a point of the attack clip and sends it as the message `methodName`, with an
// AttackData, to the object of scriptWithAttackMethod.
//
//   entry  stop; find the clip player and the length of attackAnimName (1 when unknown)
//   frame  walk at the nearest target, ask for the first animation record's clip; when the
//          clip's position crosses attackPoint: start the cooldown, Attack (message, sound,
//          count; after attacksBeforeReload + 1 hits -> reloadState)
// The position is the clip's own while it can be read, else simulated from frame time, so hits
// keep landing when nobody sees the attacker.
class AttackState : public CooldownableState {
 public:
  float attackDamage = 10;
  std::string attackAnimName;  // times the simulated position
  float attackPoint = 0.5f;    // of the clip, 0 to 1
  float animAttackTime = 0;    // designer data
  Ref<Component> scriptWithAttackMethod;
  std::string methodName;
  Ref<ClipPlayer> attackAnimation;  // found at entry
  float animationLength = 1;
  float curAnimPosition = 0;  // simulated position
  float previousSamplePosition = 0;
  int32_t attacksBeforeReload = 10;
  int32_t attackCount = 0;  // since the last reload, kept across entries
  Ref<BaseState> reloadState;
  // Whether anybody sees the attacker: its body's renderer (none: taken as seen).
  Ref<SkinnedMeshRenderer> skinnedMeshRenderer;

  // The creation hook; the character's renderers exist by then.
  void Awake() override;
  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors&) override {}
  bool RotatesTowardTarget() const override { return true; }

  virtual void Attack(AIBehaviors& fsm, Transform* target);

 protected:
  // The position can be read from the clip player rather than simulated.
  bool ClipReadable() const;
};

}  // namespace sg
