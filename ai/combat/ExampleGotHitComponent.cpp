/*
 * Turns contacts with the enemy's trigger volume into GotHit calls on the agent found in Awake,
 * for blades by object name and for projectiles by marker component.
 */
#include "ai/combat/ExampleGotHitComponent.h"

#include "ai/combat/ProjectileCollider.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace sg {

namespace {
constexpr float almostDead = 5;  // health below which a blade hit sounds
}  // namespace

void ExampleGotHitComponent::Awake() { fsm = GetComponent<AIBehaviors>(); }

void ExampleGotHitComponent::OnTriggerEnter(Collider& other, Collider& self) {
  AIBehaviors* agent = fsm.Get();
  // Contacts of the solid body are dropped, so a hit is not counted for both colliders.
  if (!self.IsTrigger() || !agent) return;
  // Both tests hold for a blade that is also a projectile.
  if (other.Owner().name == "swordTip") {
    agent->GotHit(projectileDamage);
    GetWorld().log.Info("Hit by {}", other.Owner().name);
    // Health is read after the hit has been dealt; exactly 5 stays silent, as the test is strict.
    if (auto* source = GetComponent<AudioSource>(); source && zvuk && agent->health < almostDead)
      source->PlayOneShot(zvuk);
  }
  // The cost is this component's projectileDamage, whatever damage the projectile itself carries.
  if (other.Owner().GetComponent<ProjectileCollider>()) agent->GotHit(projectileDamage);
}

SG_COMPONENT(ExampleGotHitComponent, Behaviour) {
  t.Field("projectileDamage", &ExampleGotHitComponent::projectileDamage);
  t.State("fsm", &ExampleGotHitComponent::fsm);
  t.Field("zvuk", &ExampleGotHitComponent::zvuk);
  t.Method("OnStartDefending", &ExampleGotHitComponent::OnStartDefending);
  t.Method("OnStopDefending", &ExampleGotHitComponent::OnStopDefending);
}

}  // namespace sg
