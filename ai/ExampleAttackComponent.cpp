/*
 * Carries out an agent's attacks: a melee hit acts at once on the hero at the target, while a
 * ranged one turns the launch point and spawns a projectile. Both are registered by name and take
 * the same attack record. The references in that record can be null, so each is resolved and
 * tested before use.
 */
#include "ai/ExampleAttackComponent.h"

#include "ai/Projectile.h"
#include "hero/HeroAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace sg {

namespace {

// The middle of the target's solid body: a character's origin lies at its feet, and a shot at
// the feet from a bow at chest height would strike the ground in front of them.
Vector3 AimPoint(const Transform& target) {
  // A trigger is a volume rather than a body, so its centre is no aim point. Without an enabled
  // solid collider the origin has to do.
  for (const Collider* c : target.Owner().GetComponents<Collider>())
    if (c->IsEnabled() && !c->IsTrigger()) return c->WorldBounds().center;
  return target.Position();
}

}  // namespace

void ExampleAttackComponent::MeleeAttack(const AttackData& attackData) {
  GetWorld().log.Info("Melee attack");
  Transform* target = attackData.target.Get();
  HeroAnim* hero = target ? target->Owner().GetComponent<HeroAnim>() : nullptr;
  if (!hero) return;
  hero->utok();
  if (auto* source = GetComponent<AudioSource>(); source && zvk) source->PlayOneShot(zvk);
}

void ExampleAttackComponent::RangedAttack(const AttackData& attackData) {
  Transform* target = attackData.target.Get();
  AttackState* state = attackData.attackState.Get();
  if (!target) {
    // The warning names the parent of the state's object, so states are expected to sit on
    // children of the agent.
    Transform* parent = state ? state->GetTransform().Parent() : nullptr;
    GetWorld().log.Info("attackData.target is null, you may want to have a NoPlayerInSight trigger on the AI '{}'",
                        parent ? parent->Name() : "");
    return;
  }
  Transform* launch = launchPointWeapon.Get();
  if (!launch || !projectileTemplate) return;
  // Turn first: the projectile takes over the launch point's rotation, so this is what aims it.
  launch->LookAt(AimPoint(*target));
  SceneObject* shot = GetWorld().Instantiate(projectileTemplate->Root(), launch->Position(), launch->Rotation());
  // The damage goes on the new copy, not on the template, so each shot keeps the amount of its own
  // attack.
  if (auto* projectile = shot->GetComponent<Projectile>()) projectile->damage = attackData.damage;
  GetWorld().log.Info("Attacked target '{}' with attack state named '{}' with damage {}", target->Name(),
                      state ? state->name : "", attackData.damage);
}

SG_COMPONENT(ExampleAttackComponent, Behaviour) {
  t.Field("projectileTemplate", &ExampleAttackComponent::projectileTemplate);
  t.Field("launchPointWeapon", &ExampleAttackComponent::launchPointWeapon);
  t.Field("zvk", &ExampleAttackComponent::zvk);
  t.Method("MeleeAttack", &ExampleAttackComponent::MeleeAttack);
  t.Method("RangedAttack", &ExampleAttackComponent::RangedAttack);
}

}  // namespace sg
