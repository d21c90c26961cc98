#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/WorldPose.h"

class btCompoundShape;
class btRigidBody;

namespace sg {

class Collider;
class PhysicsWorld;

// How AddForce and AddTorque act; all of them take effect in the next simulation step.
enum class ForceMode {
  Force,           // newtons (newton metres): over the step, divided by the mass (inertia)
  Acceleration,    // m/s² (rad/s²): over the step, whatever the mass
  Impulse,         // N·s: at once, divided by the mass (inertia)
  VelocityChange,  // m/s (rad/s): at once, whatever the mass
};

// Moves its object by simulation: gravity, forces, contacts and drag. The transform receives
// the pose after every step; writing the transform moves the body there (a teleport, velocity
// kept). A kinematic body ignores forces and follows its transform, pushing what is in its way.
// Values that are not finite are refused with an error on the log and change nothing.
class RigidBody final : public Behaviour {
 public:
  RigidBody();
  ~RigidBody() override;

  float Mass() const { return mass; }
  void SetMass(float value);  // kilograms, above 0
  // Each step the velocity is multiplied by clamp(1 - drag * step, 0, 1).
  float Drag() const { return drag; }
  void SetDrag(float value);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  bool IsKinematic() const { return isKinematic; }
  void SetKinematic(bool value);
  bool FreezeRotation() const { return freezeRotation; }
  void SetFreezeRotation(bool value);

  Vector3 Velocity() const;  // m/s
  void SetVelocity(const Vector3& value);
  Vector3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& value);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // Moves the body there in the next step: a kinematic body travels (and pushes), a dynamic
  // one is placed there. The transform follows after the step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool Refuse(const char* what, const Vector3& value) const;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;

  // Forces and velocity changes waiting for the next step, by ForceMode.
  Vector3 pendingLinear[4]{};
  Vector3 pendingAngular[4]{};
  bool hasPending = false;
  bool movePosition = false, moveRotation = false;
  Vector3 targetPosition{0, 0, 0};
  Quaternion targetRotation{1, 0, 0, 0};

  // Physics-side state, kept by PhysicsWorld.
  PhysicsWorld* physics = nullptr;  // set while registered
  uint32_t serial = 0;
  uint32_t assemblies = 0;  // counts rebuilds: joints on it are rebuilt after each
  bool dirty = false;       // to be assembled again before the next step or query
  bool inWorld = false;
  bool hasChildSolids = false;  // solid colliders on child objects, whose poses are followed
  bool wasActive = false;
  int depth = 0;                 // parents of its object: poses are written parents first
  WorldPose lastPose;            // of its transform, as last synchronised
  Vector3 comPosition{0, 0, 0};  // the centre of mass relative to the transform
  Quaternion comRotation{1, 0, 0, 0};
  Vector3 impactVelocity{0, 0, 0};  // velocity before contacts acted in the last step
  std::vector<Collider*> attached;  // colliders bound to it, by serial
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
};

}  // namespace sg
