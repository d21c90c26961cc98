#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/WorldPose.h"

class btCollisionObject;
class btCollisionShape;

namespace sg {

class PhysicsWorld;
class RigidBody;

// A shape that collides, or as a trigger only reports what enters and leaves it. It moves with
// the rigid body on its object or on the nearest parent that has one (enabled); without one it
// is static and follows its transform. Sizes are in the object's space and take its scale.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool value);
  Vector3 Center() const { return center; }  // offset of the shape from the object's origin
  void SetCenter(const Vector3& value);
  // Friction and bounciness of two colliders multiply at a contact: 0 on either side slides.
  float Friction() const { return friction; }
  void SetFriction(float value);
  float Bounciness() const { return bounciness; }
  void SetBounciness(float value);

  // The rigid body this collider moves with, or null when it is static (or not enabled).
  RigidBody* AttachedRigidBody() const;
  // The world-space box around the shape; empty while the collider takes no part in physics.
  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // The shape at the object's lossy scale, or null (with an error on the log) when there is
  // nothing to collide with.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) = 0;
  // Whether the shape may become part of a moving rigid body (a triangle mesh may not).
  virtual bool CanMove() const { return true; }
  // Subclasses call this when a dimension changed; the shape is rebuilt before the next step.
  void ShapeChanged();
  // Refuses, with an error on the log, a size that is negative or not finite.
  bool CheckSize(float value, const char* what) const;
  bool CheckSize(const Vector3& value, const char* what) const;

 private:
  friend class PhysicsWorld;
  enum class Placement { None, InBody, Alone };

  bool isTrigger = false;
  Vector3 center{0, 0, 0};
  float friction = 0.6f;
  float bounciness = 0.0f;

  // Physics-side state, kept by PhysicsWorld.
  PhysicsWorld* physics = nullptr;  // set while registered
  uint32_t serial = 0;              // registration order: fixes every iteration order
  RigidBody* body = nullptr;        // the body it is bound to
  Placement placement = Placement::None;
  bool placedAsTrigger = false;
  bool poseRefused = false;  // not placed: its transform was not finite
  bool dirty = false;        // to be placed again before the next step or query
  bool shapeDirty = true;
  int childIndex = -1;  // in the body's compound shape, or -1
  Vector3 builtScale{1, 1, 1};
  WorldPose lastPose;  // of its transform (alone) or relative to the body (child of a body)
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // when placed alone: static, a trigger or a mesh
};

}  // namespace sg
