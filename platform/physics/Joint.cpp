/*
 * Registers joints with the physics world while they are enabled and supplies the Bullet
 * constraint for each kind. Build receives frames already worked out for both bodies, so it only
 * picks the constraint type and sets its limits.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Register.h"
#include "platform/physics/BulletSupport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sg {

Joint::~Joint() {
  if (physics) physics->Remove(*this);
}

void Joint::OnEnable() { GetWorld().System<PhysicsWorld>().Add(*this); }

void Joint::OnDisable() {
  if (physics) physics->Remove(*this);
}

std::unique_ptr<btTypedConstraint> ConeTwistJoint::Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                         const btTransform& frameB) const {
  // The constraint keeps references to both bodies, so they must outlive it.
  auto joint = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
  // Bullet takes radians and applies each span to either side of the rest pose: 45 degrees becomes
  // about 0.785 each way.
  joint->setLimit(swingSpan1 * Deg2Rad, swingSpan2 * Deg2Rad, twistSpan * Deg2Rad);
  return joint;
}

std::unique_ptr<btTypedConstraint> HingeJoint::Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                     const btTransform& frameB) const {
  auto joint = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
  // Limits are copied, so a constraint already built does not follow later writes to the fields by
  // itself. Bullet treats a lower limit above the upper one as no limit.
  joint->setLimit(lowerLimit * Deg2Rad, upperLimit * Deg2Rad);
  return joint;
}

SG_COMPONENT(Joint, Behaviour) {
  t.Field("connectedBody", &Joint::connectedBody);
  t.Field("anchor", &Joint::anchor);
  t.Field("axis", &Joint::axis);
}

SG_COMPONENT(ConeTwistJoint, Joint) {
  t.Field("swingSpan1", &ConeTwistJoint::swingSpan1);
  t.Field("swingSpan2", &ConeTwistJoint::swingSpan2);
  t.Field("twistSpan", &ConeTwistJoint::twistSpan);
}

SG_COMPONENT(HingeJoint, Joint) {
  t.Field("lowerLimit", &HingeJoint::lowerLimit);
  t.Field("upperLimit", &HingeJoint::upperLimit);
}

}  // namespace sg
