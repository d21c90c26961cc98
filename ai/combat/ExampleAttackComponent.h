#pragma once
#include <memory>

#include "ai/combat/AttackState.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Prefab.h"

namespace sg {

// The enemy's side of its attacks: the attack states send it MeleeAttack or RangedAttack.
class ExampleAttackComponent : public Behaviour {
 public:
  std::shared_ptr<Prefab> projectileTemplate;  // carries a Projectile
  Ref<Transform> launchPointWeapon;
  std::shared_ptr<AudioClip> zvk;  // ("sound") of a melee hit

  // The hero at the record's target loses life points and the hit sounds; without a hero there
  // is neither.
  void MeleeAttack(const AttackData& attackData);
  // A projectile from the launch point toward the record's target, carrying its damage.
  void RangedAttack(const AttackData& attackData);
};

}  // namespace sg
