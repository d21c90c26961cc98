/*
 * Setters store a collider's settings and mark it dirty with the physics world it is registered
 * in; Bullet's objects change later, when that world refreshes. Enabling a collider adds it to the
 * PhysicsWorld, and disabling or destroying it takes it out again. `physics` is set only while it
 * is registered, so a setter called earlier just stores its value for the first placement. A
 * refused value is logged and the old one stays.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Register.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/PhysicsWorld.h"

namespace sg {

Collider::~Collider() {
  if (physics) physics->Remove(*this, false);
}

void Collider::OnEnable() { GetWorld().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (physics) physics->Remove(*this, true);
}

void Collider::SetTrigger(bool value) {
  if (isTrigger == value) return;
  isTrigger = value;
  if (physics) physics->MarkDirty(*this);
}

void Collider::SetCenter(const Vector3& value) {
  if (!AllFinite(value)) {
    GetWorld().log.Error("\"{}\": {} refused a center that is not finite", Owner().Path(), Type().name);
    return;
  }
  center = value;
  if (physics) physics->MarkDirty(*this);
}

void Collider::SetFriction(float value) {
  if (!CheckSize(value, "friction")) return;
  friction = value;
  if (physics) physics->MarkDirty(*this);
}

void Collider::SetBounciness(float value) {
  if (!CheckSize(value, "bounciness")) return;
  bounciness = value;
  if (physics) physics->MarkDirty(*this);
}

// The binding may be out of date after a change of hierarchy or settings, so pending work is done
// before `body` is read.
RigidBody* Collider::AttachedRigidBody() const {
  if (!physics) return nullptr;
  physics->Refresh();
  return body;
}

Bounds Collider::WorldBounds() const { return physics ? physics->BoundsOf(*this) : Bounds{}; }

// MarkDirty alone would place the collider again with the shape it already has. `shapeDirty` makes
// the next placement build a new one, and it is kept even while the collider is not registered.
void Collider::ShapeChanged() {
  shapeDirty = true;
  if (physics) physics->MarkDirty(*this);
}

bool Collider::CheckSize(float value, const char* what) const {
  if (std::isfinite(value) && value >= 0) return true;
  GetWorld().log.Error("\"{}\": {} refused the {} {}: it must be a finite number, 0 or more", Owner().Path(),
                       Type().name, what, value);
  return false;
}

bool Collider::CheckSize(const Vector3& value, const char* what) const {
  if (AllFinite(value) && value.x >= 0 && value.y >= 0 && value.z >= 0) return true;
  GetWorld().log.Error("\"{}\": {} refused the {} ({}, {}, {}): each part must be a finite number, 0 or more",
                       Owner().Path(), Type().name, what, value.x, value.y, value.z);
  return false;
}

SG_COMPONENT(Collider, Behaviour) {
  t.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
  t.Property("center", &Collider::Center, &Collider::SetCenter).Range(-maxLength, maxLength);
  t.Property("friction", &Collider::Friction, &Collider::SetFriction);
  t.Property("bounciness", &Collider::Bounciness, &Collider::SetBounciness);
}

}  // namespace sg
