#include "ai/combat/ExampleAttackComponent.h"

#include <algorithm>
#include <cmath>

#include "ai/combat/Projectile.h"
#include "hero/HeroAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sg {

namespace {

// The middle of the target's solid body: a character's origin lies at its feet, and a shot at
// the feet from a bow at chest height would strike the ground in front of them.
Vector3 AimPoint(const Transform& target) {
  for (const Collider* c : target.Owner().GetComponents<Collider>())
    if (c->IsEnabled() && !c->IsTrigger()) return c->WorldBounds().center;
  return target.Position();
}

// The point where a shot at `speed` from `from` meets a target at `at` that keeps its velocity
// across the ground; a target that stands gets the plain shot. Leading the target lets a running
// hero be hit, and lets it dodge by turning once the arrow is on its way.
Vector3 LeadPoint(const Vector3& from, const Vector3& at, const Transform& target, float speed) {
  constexpr float longestLead = 1.5f;  // seconds; beyond that the guess is worth little
  const auto* body = target.Owner().GetComponent<RigidBody>();
  if (!body || body->IsKinematic() || !(speed > 0)) return at;
  Vector3 v = body->Velocity();
  v.y = 0;
  Vector3 d = at - from;
  // |d + v t| = speed t, the smallest t > 0.
  double a = Dot(v, v) - double(speed) * speed, b = Dot(d, v), c = Dot(d, d);
  double disc = b * b - a * c;
  if (!(a < 0) || disc < 0) return at;
  double t = (-b - std::sqrt(disc)) / a;
  if (!(t > 0)) return at;
  return at + v * float(std::min(t, double(longestLead)));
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
    Transform* parent = state ? state->GetTransform().Parent() : nullptr;
    GetWorld().log.Info("attackData.target is null, you may want to have a NoPlayerInSight trigger on the AI '{}'",
                        parent ? parent->Name() : "");
    return;
  }
  Transform* launch = launchPointWeapon.Get();
  if (!launch || !projectileTemplate) return;
  const auto* flight = projectileTemplate->Root().GetComponent<Projectile>();
  launch->LookAt(LeadPoint(launch->Position(), AimPoint(*target), *target, flight ? flight->speed : 0.0f));
  SceneObject* shot = GetWorld().Instantiate(projectileTemplate->Root(), launch->Position(), launch->Rotation());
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
