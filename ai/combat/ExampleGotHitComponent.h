#pragma once
#include <memory>

#include "ai/core/AIBehaviors.h"
#include "platform/audio/AudioClip.h"

namespace sg {

// The enemy's hit volume, a trigger collider next to its AIBehaviors: the hero's blade (an
// object named "swordTip") and projectiles (a ProjectileCollider) that enter it hurt the enemy.
class ExampleGotHitComponent : public Behaviour {
 public:
  float projectileDamage = 10;      // of one hit
  Ref<AIBehaviors> fsm;             // found at creation
  std::shared_ptr<AudioClip> zvuk;  // ("sound") when a blade hit leaves the enemy almost dead

  // The creation hook; the agent on this object exists by then.
  void Awake() override;
  // Runs in the physics step when a collider meets one of this object's; only the trigger
  // volume counts, not the solid body.
  void OnTriggerEnter(Collider& other, Collider& self) override;
  void OnStartDefending() {}
  void OnStopDefending() {}
};

}  // namespace sg
