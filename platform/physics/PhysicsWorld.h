#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/math/Bounds.h"
#include "platform/physics/WorldPose.h"

class btCollisionObject;
class btConvexShape;

namespace sg {

class Collider;
class Joint;
class RigidBody;

struct RaycastHit {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};  // of the surface hit, unit length
  float distance = 0;       // travelled along the query's direction
  Collider* collider = nullptr;
  SceneObject* object = nullptr;   // the collider's object
  RigidBody* rigidBody = nullptr;  // the body the collider moves with, or null
};

// Rigid-body physics on Bullet, reached through world.System<PhysicsWorld>(). Each fixed step,
// after the physics-step hooks: transforms that game code moved go to the bodies, pending forces
// apply, trigger contacts of the last step are dropped, Bullet steps once, drag applies, poses go
// back to the transforms, then trigger exits, trigger enters and collision enters are delivered,
// each in registration order of the pair.
//
// Queries see every enabled collider whose layer is in the mask, triggers included. A collider
// that contains a ray's origin, or that a swept shape overlaps where it starts, is not hit.
// Directions need not be unit length. Pointers in results stay valid until the end of the frame.
class PhysicsWorld final : public WorldSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr float kQueryReach = 1.0e5f;  // metres: how far an unlimited query looks
  static constexpr Vector3 gravity = standardGravity;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity, LayerMask mask = {},
               RaycastHit* hit = nullptr);
  // Every collider along the ray, nearest first, once each.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                                     LayerMask mask = {});
  bool Linecast(const Vector3& from, const Vector3& to, LayerMask mask = {}, RaycastHit* hit = nullptr);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance = kInfinity,
                  LayerMask mask = {}, RaycastHit* hit = nullptr);
  // A capsule around the segment point1-point2 with the given radius, swept along `direction`.
  bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                   float maxDistance = kInfinity, LayerMask mask = {}, RaycastHit* hit = nullptr);
  // The colliders the sphere overlaps, in registration order.
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = {});

  // Switches contacts and trigger events between two layers off, or on again. A rigid body's
  // colliders take part with the layer of the body's object.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  void Simulate(float fixedStep) override;
  void EndFrame() override;  // after the late and GUI passes: the frame's time counts for moves

 private:
  friend class Collider;
  friend class Joint;
  friend class RigidBody;
  struct Bullet;
  struct Event;
  // Two colliders in contact; `a` registered first.
  struct Touch {
    uint64_t key;  // the two serials
    bool trigger;
    Collider* a;
    Collider* b;
  };

  // Registration, from the components' enable and disable hooks (and, silently, destructors).
  void Add(RigidBody& b);
  void Remove(RigidBody& b);
  void Add(Collider& c);
  void Remove(Collider& c, bool deliverExits);
  void Add(Joint& j);
  void Remove(Joint& j);
  void MarkDirty(Collider& c);
  void MarkDirty(RigidBody& b);
  Bounds BoundsOf(const Collider& c);

  // Brings Bullet's objects up to date with the registered components.
  void Refresh();
  void Place(Collider& c);
  void Unplace(Collider& c);
  void Assemble(RigidBody& b);
  void Detach(RigidBody& b);
  // Builds the constraints whose bodies were assembled since, and drops those that cannot be.
  void RefreshJoints();
  void Configure(Joint& j);
  void Drop(Joint& j);
  RigidBody* FindBody(const Collider& c) const;
  void WakeAround(const btCollisionObject& o);
  bool RefuseNonFinite(Transform& t, const WorldPose& pose, const WorldPose& last);

  // The parts of a simulation step, in order. FollowTransforms says whether to Refresh again.
  bool FollowTransforms(float step, float span);
  void MoveBody(RigidBody& b, const WorldPose& pose, float step, float span);
  bool FollowChildSolids(RigidBody& b, const WorldPose& bodyPose);
  void MoveAlone(Collider& c, const WorldPose& pose);
  void ApplyPending(float step);
  void ForgetTriggerContacts();
  void ApplyDrag(float step);
  void WritePoses();
  void DeliverEvents();

  Event MakeEvent(int kind, const Touch& t) const;
  void Deliver(const Event& e);
  bool IsTouching(uint64_t key, bool trigger) const;

  void BeforeQuery();
  bool CheckQuery(const char* query, const Vector3& origin, const Vector3& direction, float distance,
                  float radius = 0) const;
  bool Sweep(const btConvexShape& shape, const Vector3& origin, const Quaternion& rotation, const Vector3& direction,
             float maxDistance, LayerMask mask, RaycastHit* hit);

  std::unique_ptr<Bullet> bullet;
  std::vector<RigidBody*> bodies;      // registered, by serial
  std::vector<Collider*> colliders;    // registered, by serial
  std::vector<RigidBody*> writeOrder;  // registered, parents before children
  std::vector<Joint*> joints;          // registered, by serial
  std::vector<Touch> touching;         // in contact after the last step, by key
  uint32_t ignoreMasks[32] = {};
  uint32_t nextSerial = 1;
  bool structureDirty = false;
  bool rebindAll = false;
  bool writeOrderDirty = false;
  bool aabbsStale = false;
  float movedOver = 0;  // game time of the frames since the last step
};

}  // namespace sg
