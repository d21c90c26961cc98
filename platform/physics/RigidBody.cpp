/*
 * Gives a game object a Bullet rigid body, which exists from construction to destruction, even
 * while the component is disabled. Enabling registers it with the PhysicsWorld; disabling or
 * destroying it takes it out again. Setters check their input and then follow one of three routes:
 * velocities, gravity and rotation freezing reach Bullet at once, mass and the kinematic switch
 * mark the body dirty, and forces and move targets are stored for the simulation step.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Register.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/PhysicsWorld.h"

namespace sg {
namespace {

// Both settings are needed. Without the flag, Bullet would overwrite the body's own gravity with
// the world's when the body is added; the flag alone would leave the old gravity in force.
void ApplyGravitySwitch(btRigidBody& body, bool on) {
  int flags = body.getFlags();
  body.setFlags(on ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(on ? ToBullet(PhysicsWorld::gravity) : btVector3(0, 0, 0));
}

}  // namespace

RigidBody::RigidBody() {
  // With no motion state, Bullet reports poses to nobody; the PhysicsWorld copies them itself.
  // Zero inertia means that torques cannot turn the body until mass properties are set.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &EmptyShape(), btVector3(0, 0, 0));
  info.m_linearSleepingThreshold = kSleepSpeed;
  info.m_angularSleepingThreshold = kSleepSpeed;
  body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(this);
  body->setUserIndex(kBodyObject);
  ApplyGravitySwitch(*body, useGravity);
}

RigidBody::~RigidBody() {
  // This runs before the members are destroyed, so the Bullet body still exists while it is being
  // removed.
  if (physics) physics->Remove(*this);
}

void RigidBody::OnEnable() { GetWorld().System<PhysicsWorld>().Add(*this); }

void RigidBody::OnDisable() {
  if (physics) physics->Remove(*this);
}

// Returns true when the caller must stop. A NaN or infinity let into Bullet would spread to
// whatever the body touches.
bool RigidBody::Refuse(const char* what, const Vector3& value) const {
  if (AllFinite(value)) return false;
  GetWorld().log.Error("\"{}\": RigidBody refused a {} that is not finite ({}, {}, {})", Owner().Path(), what, value.x,
                       value.y, value.z);
  return true;
}

void RigidBody::SetMass(float value) {
  // The finite test also catches NaN, for which value <= 0 is false. Bullet reads a mass of 0 as a
  // static body, so 0 is refused too, and the old mass stays.
  if (!std::isfinite(value) || value <= 0) {
    GetWorld().log.Error("\"{}\": RigidBody refused the mass {}: it must be above 0", Owner().Path(), value);
    return;
  }
  mass = value;
  if (physics) physics->MarkDirty(*this);
}

void RigidBody::SetDrag(float value) {
  if (!std::isfinite(value) || value < 0) {
    GetWorld().log.Error("\"{}\": RigidBody refused the drag {}: it must be 0 or more", Owner().Path(), value);
    return;
  }
  // Only stored: the drag pass of each step works from it, so the body need not be marked dirty.
  drag = value;
}

void RigidBody::SetAngularDrag(float value) {
  if (!std::isfinite(value) || value < 0) {
    GetWorld().log.Error("\"{}\": RigidBody refused the angular drag {}: it must be 0 or more", Owner().Path(), value);
    return;
  }
  angularDrag = value;
}

void RigidBody::SetUseGravity(bool value) {
  useGravity = value;
  ApplyGravitySwitch(*body, value);
  // A sleeping body is not integrated, so without this it would hang in the air after gravity
  // returns.
  if (value) body->activate(true);
}

void RigidBody::SetKinematic(bool value) {
  // Setting the same value again must not cost a rebuild.
  if (isKinematic == value) return;
  isKinematic = value;
  if (physics) physics->MarkDirty(*this);
}

void RigidBody::SetFreezeRotation(bool value) {
  freezeRotation = value;
  body->setAngularFactor(value ? 0.0f : 1.0f);
  // The zero factor only blocks new turning; spin the body already has would carry on, so it is
  // cleared.
  if (value) body->setAngularVelocity(btVector3(0, 0, 0));
}

Vector3 RigidBody::Velocity() const { return FromBullet(body->getLinearVelocity()); }

void RigidBody::SetVelocity(const Vector3& value) {
  if (Refuse("velocity", value)) return;
  body->setLinearVelocity(ToBullet(value));
  // Bullet does not move a sleeping body whatever its velocity. Setting zero leaves it asleep.
  if (value != Vec3::zero) body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const { return FromBullet(body->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const Vector3& value) {
  // The value is checked first, so a bad one is logged even while rotation is frozen; a good one
  // is then dropped silently.
  if (Refuse("angular velocity", value) || freezeRotation) return;
  body->setAngularVelocity(ToBullet(value));
  if (value != Vec3::zero) body->activate(true);
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  if (Refuse("force", force) || isKinematic) return;
  // Calls add up per mode until the step applies them: (0, 3, 0) and (0, 4, 0) in one mode give
  // (0, 7, 0).
  pendingLinear[static_cast<int>(mode)] += force;
  hasPending = true;
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (Refuse("torque", torque) || isKinematic) return;
  pendingAngular[static_cast<int>(mode)] += torque;
  hasPending = true;
}

void RigidBody::MovePosition(const Vector3& position) {
  if (Refuse("position", position)) return;
  // The body does not move yet, and a second call before the step replaces the first target.
  // Position and rotation have separate flags, so either can be requested alone.
  targetPosition = position;
  movePosition = true;
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
  // The dot product is the squared length, so the limit is a length of 1e-6; normalizing anything
  // shorter could divide by zero.
  if (!AllFinite(rotation) || glm::dot(rotation, rotation) < 1e-12f) {
    GetWorld().log.Error("\"{}\": RigidBody refused a rotation that is not finite or has no length", Owner().Path());
    return;
  }
  targetRotation = glm::normalize(rotation);
  moveRotation = true;
}

bool RigidBody::IsSleeping() const { return !body->isActive(); }

SG_COMPONENT(RigidBody, Behaviour) {
  // Access by name goes through the same setters, so the checks above apply there too.
  t.Property("mass", &RigidBody::Mass, &RigidBody::SetMass);
  t.Property("drag", &RigidBody::Drag, &RigidBody::SetDrag);
  t.Property("angularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag);
  t.Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity);
  t.Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic);
  t.Property("freezeRotation", &RigidBody::FreezeRotation, &RigidBody::SetFreezeRotation);
  t.Property("velocity", &RigidBody::Velocity, &RigidBody::SetVelocity);
  t.Property("angularVelocity", &RigidBody::AngularVelocity, &RigidBody::SetAngularVelocity);
}

}  // namespace sg
