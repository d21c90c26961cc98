#pragma once
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/math/Math.h"

namespace sg {

class Collider;
class RigidBody;

// One point where two colliders touch, seen from the collider that receives the callback.
struct ContactPoint {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // unit length, from the other collider toward this one
  float separation = 0;     // below zero while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What Behaviour::OnCollisionEnter receives: the other side of a new contact.
struct Collision {
  Collider* collider = nullptr;     // the other collider
  Ref<SceneObject> object;          // its object
  RigidBody* rigidBody = nullptr;   // its rigid body; null for a static collider
  // The other side's velocity minus this side's, as they met (before the contact pushed back).
  Vector3 relativeVelocity{0, 0, 0};
  std::vector<ContactPoint> contacts;
  Collider* thisCollider = nullptr;  // this side's collider
};

}  // namespace sg
