#pragma once
// What the physics sources share about Bullet: conversions to and from the engine's GLM types
// and how Bullet's objects point back at components. Only physics sources include this.
#include <btBulletDynamicsCommon.h>

#include "platform/math/Math.h"

namespace sg {

// The user index of a Bullet object says what its user pointer is.
inline constexpr int kBodyObject = 1;      // a RigidBody
inline constexpr int kColliderObject = 2;  // a Collider placed alone (static, trigger or mesh)

inline constexpr float kSleepSpeed = 0.1f;      // m/s and rad/s below which a body may fall asleep
inline constexpr float kDefaultMargin = 0.04f;  // Bullet's collision margin for boxes

// The shape of a body without solid colliders: it takes part in nothing but its own motion.
inline btEmptyShape& EmptyShape() {
  static btEmptyShape shape;
  return shape;
}

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBullet(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace sg
