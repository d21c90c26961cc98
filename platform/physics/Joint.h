#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace sg {

class PhysicsWorld;
class RigidBody;

// Holds the rigid body on its object to `connectedBody` at an anchor. The anchor and the axis are
// in this object's space; where the anchor and the axis lie on the connected body is taken from
// the two bodies' poses when the joint is first enabled, so a joint holds the pose it was built
// in. Joined bodies do not collide with each other. Needs a RigidBody on its own object.
class Joint : public Behaviour {
 public:
  ~Joint() override;

  Ref<RigidBody> connectedBody;
  Vector3 anchor{0, 0, 0};
  Vector3 axis{1, 0, 0};  // the twist axis of a cone, the turning axis of a hinge

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Joint() = default;
  // The axis of Bullet's constraint frame that `axis` becomes.
  virtual Vector3 FrameAxis() const = 0;
  // The constraint between the two bodies, with the frames in each body's centre-of-mass space.
  virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                   const btTransform& frameB) const = 0;

 private:
  friend class PhysicsWorld;

  // Physics-side state, kept by PhysicsWorld.
  PhysicsWorld* physics = nullptr;  // set while registered
  uint32_t serial = 0;
  bool configured = false;
  bool refused = false;              // said on the log that it lacks a body
  Vector3 connectedAnchor{0, 0, 0};  // the frame on the connected body, relative to its pivot
  Quaternion connectedFrame{1, 0, 0, 0};
  RigidBody* bodyA = nullptr;  // the bodies it was built between
  RigidBody* bodyB = nullptr;
  uint32_t builtA = 0, builtB = 0;  // their assembly counts when it was built
  std::unique_ptr<btTypedConstraint> constraint;
};

// A ball joint whose swing is limited to a cone around the axis and whose twist about the axis
// is limited too. Angles in degrees; the two swing limits act about the frame's other two axes.
class ConeTwistJoint final : public Joint {
 public:
  float swingSpan1 = 45;
  float swingSpan2 = 45;
  float twistSpan = 20;

 protected:
  Vector3 FrameAxis() const override { return Vec3::right; }
  std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                           const btTransform& frameB) const override;
};

// Turns about the axis only, between two angles in degrees from the pose it was built in.
class HingeJoint final : public Joint {
 public:
  float lowerLimit = -90;
  float upperLimit = 90;

 protected:
  Vector3 FrameAxis() const override { return Vec3::forward; }
  std::unique_ptr<btTypedConstraint> Build(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                           const btTransform& frameB) const override;
};

}  // namespace sg
