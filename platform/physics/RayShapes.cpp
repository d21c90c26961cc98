/*
 * Walks a ray through Bullet's broadphase and answers spheres, capsules and boxes with direct
 * formulas, leaving other shapes to Bullet's own test. RayTest starts a RayWalk, whose process
 * filters each object and sends its shape, or each part of a compound, through Offer to
 * RayShapeHit. That function moves the ray into the shape's frame, calls the matching entry
 * function, and turns the distance back into a fraction of the ray. The query's
 * m_closestHitFraction is the shared state: it decides which later hits are still worth reporting.
 */
#include "platform/physics/RayShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sg {
namespace {

// A ray in a shape's own frame: origin and unit direction.
struct LocalRay {
  btVector3 origin;
  btVector3 dir;
};

// Distance along a unit direction to where the ray enters a ball at the origin; the ray starts outside.
// Measured from the point nearest the centre, which keeps long rays exact.
bool BallEntry(const btVector3& origin, const btVector3& dir, btScalar radius, btScalar& s) {
  // For origin (-5, 0, 0), direction (1, 0, 0) and radius 1, along is 5, the nearest point is the
  // centre, half2 is 1, and the entry is at 5 - 1 = 4.
  btScalar along = -origin.dot(dir);
  btScalar half2 = radius * radius - (origin + dir * along).length2();
  if (half2 < 0) return false;
  s = along - std::sqrt(half2);
  // With the start outside, a negative result means the whole ball lies behind the ray.
  return s >= 0;
}

bool SphereEntry(const btSphereShape& sphere, const LocalRay& ray, btScalar& s, btVector3& normal) {
  btScalar r = sphere.getRadius();
  if (ray.origin.length2() <= r * r || !BallEntry(ray.origin, ray.dir, r, s)) return false;
  // The normal is left with the radius as its length; RayShapeHit normalizes it.
  normal = ray.origin + ray.dir * s;
  return true;
}

// The first entry into either round end or the straight side between them; the ray starts outside all three.
bool CapsuleEntry(const btCapsuleShape& capsule, const LocalRay& ray, btScalar& s, btVector3& normal) {
  int axis = capsule.getUpAxis();
  btScalar half = capsule.getHalfHeight(), r = capsule.getRadius();
  btVector3 nearest(0, 0, 0);
  // The point of the core segment nearest the origin decides whether the ray starts inside: within
  // one radius of it counts as inside or on the surface, and nothing is reported.
  nearest[axis] = std::clamp(ray.origin[axis], -half, half);
  if ((ray.origin - nearest).length2() <= r * r) return false;
  s = std::numeric_limits<btScalar>::infinity();
  btVector3 acrossOrigin = ray.origin, acrossDir = ray.dir;
  // Dropping the axis component turns the side into a ball test in the plane across the axis.
  acrossOrigin[axis] = acrossDir[axis] = 0;
  btScalar acrossSpeed = acrossDir.length();
  btScalar side;
  // A ray almost parallel to the axis skips this, since the division would blow up and such a ray
  // enters through a round end. The side only counts where the entry lies between the two end
  // centres; beyond them the infinite cylinder is not part of the capsule.
  if (acrossSpeed > 1e-6f && BallEntry(acrossOrigin, acrossDir / acrossSpeed, r, side) &&
      std::abs(ray.origin[axis] + ray.dir[axis] * (side / acrossSpeed)) <= half) {
    // Distances in the plane are shorter than along the ray. With an across speed of 0.6, a side
    // of 3 becomes s = 5.
    s = side / acrossSpeed;
    normal = acrossOrigin + acrossDir * s;
  }
  // An end ball also reaches inside the straight part, but a ray gets there only after entering
  // the capsule elsewhere, so keeping the smallest distance is enough.
  for (btScalar end : {-half, half}) {
    btVector3 centre(0, 0, 0);
    centre[axis] = end;
    btScalar cap;
    if (BallEntry(ray.origin - centre, ray.dir, r, cap) && cap < s) {
      s = cap;
      normal = ray.origin + ray.dir * cap - centre;
    }
  }
  return std::isfinite(s);
}

// Slabs: the ray is inside the box between the last face it crosses inwards and the first it crosses out.
bool BoxEntry(const btBoxShape& box, const LocalRay& ray, btScalar& s, btVector3& normal) {
  btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = -std::numeric_limits<btScalar>::infinity(), leave = std::numeric_limits<btScalar>::infinity();
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a pair of faces never crosses them: it misses if it starts outside that
    // slab, otherwise the slab sets no limit.
    if (ray.dir[i] == 0) {
      if (std::abs(ray.origin[i]) > half[i]) return false;
      continue;
    }
    btScalar a = (-half[i] - ray.origin[i]) / ray.dir[i], b = (half[i] - ray.origin[i]) / ray.dir[i];
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      face = i;
    }
    leave = std::min(leave, b);
  }
  // An entry at or behind the start means the ray begins in or on the box, or has passed it. For
  // half extents of 1, origin (-3, -2, 0) and direction (0.6, 0.8, 0), x spans 3.33 to 6.67 and y
  // 1.25 to 3.75, so the ray enters at 3.33 through the x face, with normal -x.
  if (face < 0 || enter <= 0 || enter > leave) return false;
  s = enter;
  normal.setZero();
  normal[face] = ray.dir[face] < 0 ? 1 : -1;
  return true;
}

// A compound qualifies only when all its direct parts are primitives. One nested compound or other
// shape sends the whole object to Bullet's test.
bool IsRayShape(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
    case BOX_SHAPE_PROXYTYPE:
      return true;
    case COMPOUND_SHAPE_PROXYTYPE: {
      auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (compound.getChildShape(i)->isCompound() || !IsRayShape(*compound.getChildShape(i))) return false;
      return true;
    }
    default:
      return false;
  }
}

bool RayShapeHit(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                 btScalar& fraction, btVector3& normal) {
  // Both ends go through the inverse pose, so its translation cancels in delta. A pose does not
  // scale, so distances here equal world distances.
  btVector3 origin = pose.invXform(from), delta = pose.invXform(to) - origin;
  btScalar length = delta.length();
  if (length <= 0) return false;
  LocalRay ray{origin, delta / length};
  btScalar s = 0;
  btVector3 n;
  bool hit = false;
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      hit = SphereEntry(static_cast<const btSphereShape&>(shape), ray, s, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE:
      hit = CapsuleEntry(static_cast<const btCapsuleShape&>(shape), ray, s, n);
      break;
    case BOX_SHAPE_PROXYTYPE:
      hit = BoxEntry(static_cast<const btBoxShape&>(shape), ray, s, n);
      break;
    default:
      break;
  }
  // The entry functions treat the ray as endless, so hits past its end are dropped here. A zero
  // normal, as from a ball of radius 0, cannot be normalized and counts as a miss.
  if (!hit || s > length || n.length2() <= 0) return false;
  fraction = s / length;
  normal = (pose.getBasis() * n).normalized();
  return true;
}

// Bullet's own walk along the ray through the broadphase, in its order, so ties resolve as before.
struct RayWalk final : btBroadphaseRayCallback {
  RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& query)
      : from(from),
        to(to),
        fromPose(btQuaternion::getIdentity(), from),
        toPose(btQuaternion::getIdentity(), to),
        query(query) {
    // The broadphase reads these inherited fields to test its boxes, so they must be filled before
    // rayTest. As dir has unit length, m_lambda_max is the ray's length.
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than fraction 0, so further shape tests would be wasted.
    if (query.m_closestHitFraction == 0) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!query.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (!IsRayShape(*shape)) {
      btCollisionWorld::rayTestSingle(fromPose, toPose, o, shape, o->getWorldTransform(), query);
    } else if (!shape->isCompound()) {
      Offer(o, *shape, o->getWorldTransform(), nullptr);
    } else {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // The child's index travels in the triangle field, as in Bullet's own compound test, so a
        // callback can tell which part was hit.
        btCollisionWorld::LocalShapeInfo part{-1, i};
        Offer(o, *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), &part);
      }
    }
    return true;
  }
  // Hands a hit to the query the way Bullet does: only when nearer than the nearest so far.
  void Offer(const btCollisionObject* o, const btCollisionShape& shape, const btTransform& pose,
             btCollisionWorld::LocalShapeInfo* part) {
    btScalar fraction;
    btVector3 normal;
    // An equal fraction is refused, so the first object visited wins a tie.
    if (!RayShapeHit(shape, pose, from, to, fraction, normal) || fraction >= query.m_closestHitFraction) return;
    // The result and part live on the stack, so the callback must copy what it keeps. The true
    // below says the normal is already in world space.
    btCollisionWorld::LocalRayResult result(o, part, normal, fraction);
    query.addSingleResult(result, true);
  }
  btVector3 from, to;
  btTransform fromPose, toPose;
  btCollisionWorld::RayResultCallback& query;
};

}  // namespace

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
  RayWalk walk(from, to, callback);
  world.getBroadphase()->rayTest(from, to, walk);
}

}  // namespace sg
