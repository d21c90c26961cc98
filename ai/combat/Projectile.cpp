/*
 * Moves a shot by casting a ray over each frame's step before taking it, so that a fast shot
 * cannot skip through a thin wall. Start records place and time, from which Update derives the end
 * of its life and the moment its colliders wake.
 */
#include "ai/combat/Projectile.h"

#include "hero/HeroAnim.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sg {

void Projectile::Start() {
  launchedFrom = GetTransform().Position();
  launchedAt = GetWorld().time.GameTime();
  // Off from the start, so the shot does not touch its shooter's hit volume while leaving it.
  SetCollidersEnabled(false);
}

void Projectile::SetCollidersEnabled(bool enabled) {
  for (Collider* c : Owner().GetComponents<Collider>()) c->SetEnabled(enabled);
  armed = enabled;
}

void Projectile::Update() {
  World& world = GetWorld();
  if (world.time.GameTime() - launchedAt > lifeTime) {
    world.Destroy(&Owner());
    return;
  }
  Transform& body = GetTransform();
  Vector3 from = body.Position();
  float step = speed * world.time.DeltaTime();
  // Triggers (level volumes, water, hit volumes) let it through.
  for (const RaycastHit& hit : world.System<PhysicsWorld>().RaycastAll(from, body.Forward(), step, hitLayers)) {
    if (hit.collider->IsTrigger()) continue;
    body.SetPosition(hit.point);
    // The collider struck may sit on a child of the hero, hence the search upward.
    if (auto* hero = hit.object->GetComponentInParent<HeroAnim>()) hero->utok();
    world.Destroy(&Owner());
    return;
  }
  body.SetPosition(from + body.Forward() * step);
  // At speed 20 and 0.02 s frames each step is 0.4, so an armDistance of 1 is reached in the third
  // frame, at 1.2.
  if (!armed && Distance(body.Position(), launchedFrom) >= armDistance) SetCollidersEnabled(true);
}

SG_COMPONENT(Projectile, Behaviour) {
  t.Field("damage", &Projectile::damage);
  t.Field("speed", &Projectile::speed);
  t.Field("lifeTime", &Projectile::lifeTime);
  t.Field("armDistance", &Projectile::armDistance);
  t.Field("hitLayers", &Projectile::hitLayers);
  t.State("launchedFrom", &Projectile::launchedFrom);
  t.State("launchedAt", &Projectile::launchedAt);
  t.State("armed", &Projectile::armed);
}

}  // namespace sg
