// PhysicsWorld: rays, sweeps and overlaps.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/PhysicsWorldBullet.h"
#include "platform/physics/RayShapes.h"

namespace sg {

namespace {

// What a query hit, before it becomes a RaycastHit.
struct QueryHit {
  Collider* collider = nullptr;
  // Part of the way from start to end, 0 to 1; callers multiply it by the reach to get a distance.
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

// Bullet uses the triangle index for the part of a compound as well as for a mesh; -1 means that
// the hit names no part.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Nearest hit, or with `all` the nearest hit of each collider. From inside a convex shape Bullet
// reports no hit or one at the very start; neither counts. Meshes are hit from the front only.
struct RayQuery final : btCollisionWorld::RayResultCallback {
  RayQuery(LayerMask mask, bool all) : mask(mask), all(all) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // A first filter per object. A body can hold colliders on different layers, so addSingleResult
    // checks the layer of the collider that was really hit.
    return MayBeInMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
    // Returning the closest fraction unchanged rejects the hit without shortening the ray, so
    // things behind it can still be found.
    if (!c || !mask.Contains(c->Owner().Layer()) || r.m_hitFraction <= 0) return m_closestHitFraction;
    // Normals may arrive in the object's space; its rotation then takes them to world space.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    QueryHit h{c, r.m_hitFraction, n.normalized(), {}};
    if (all) {
      auto same = std::find_if(hits.begin(), hits.end(), [c](const QueryHit& x) { return x.collider == c; });
      if (same == hits.end())
        hits.push_back(h);
      else if (h.fraction < same->fraction)
        *same = h;
      // The ray keeps its full length here, or colliders behind the first hit would be lost.
      return m_closestHitFraction;
    }
    // Shortening the ray to this hit makes Bullet pass over anything farther, so the entry left at
    // the end is the nearest.
    hits.assign(1, h);
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  LayerMask mask;
  bool all;
  std::vector<QueryHit> hits;
};

// Nearest hit; a shape the sweep starts in is reported at the very start, if at all, and skipped.
struct SweepQuery final : btCollisionWorld::ConvexResultCallback {
  explicit SweepQuery(LayerMask mask) : mask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayBeInMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Collider* c = ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
    if (!c || !mask.Contains(c->Owner().Layer()) || r.m_hitFraction <= 0) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit = {c, r.m_hitFraction, n.normalized(), r.m_hitPointLocal};
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
  LayerMask mask;
  QueryHit hit;
};

// Collects the colliders that touch the probe. One collider can appear several times, once per
// contact point, so the caller removes duplicates.
struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
  OverlapQuery(const btCollisionObject* probe, LayerMask mask) : probe(probe), mask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayBeInMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points where the shapes are close but still apart; a positive distance
    // means no overlap.
    if (p.getDistance() > 0) return 0;
    // The probe can arrive on either side, so the other side and its index are picked by comparing
    // with it.
    bool otherIs0 = w0->getCollisionObject() != probe;
    const btCollisionObjectWrapper* w = otherIs0 ? w0 : w1;
    // A compound's part arrives with its own shape; a mesh's triangle does not carry ours.
    auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer());
    if (!c) c = ColliderOf(w->getCollisionObject(), otherIs0 ? index0 : index1);
    if (c && mask.Contains(c->Owner().Layer())) found.push_back(c);
    return 0;
  }
  const btCollisionObject* probe;
  LayerMask mask;
  std::vector<Collider*> found;
};

}  // namespace

// Brings the physics side up to date before a query: pending changes first, then the boxes, so
// that these cover what the refresh moved or added.
void PhysicsWorld::BeforeQuery() {
  Refresh();
  // The step computed the boxes before it moved the bodies.
  if (aabbsStale) bullet->dynamics.updateAabbs();
  aabbsStale = false;
}

// A distance of zero or less passes this check, and the casts then simply find nothing. Only NaN
// is refused, because comparisons with it would not catch it later.
bool PhysicsWorld::CheckQuery(const char* query, const Vector3& origin, const Vector3& direction, float distance,
                              float radius) const {
  if (AllFinite(origin) && AllFinite(direction) && !std::isnan(distance) && std::isfinite(radius) && radius >= 0)
    return true;
  world.log.Error(
      "{}: refused origin ({}, {}, {}), direction ({}, {}, {}), distance {}, radius {}: values must be "
      "finite (the distance may be infinite) and the radius 0 or more",
      query, origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, distance, radius);
  return false;
}

namespace {

// The caller supplies point and distance, as a ray and a sweep work them out differently.
RaycastHit ToHit(const QueryHit& h, const Vector3& point, float distance) {
  return {point, FromBullet(h.normal), distance, h.collider, &h.collider->Owner(), h.collider->AttachedRigidBody()};
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                           RaycastHit* hit) {
  if (!CheckQuery("Raycast", origin, direction, maxDistance)) return false;
  Vector3 dir = Normalized(direction);
  // The end point must be finite, so an infinite or very long distance is cut to the longest reach
  // a query has.
  float reach = std::min(maxDistance, kQueryReach);
  if (dir == Vec3::zero || reach <= 0) return false;
  BeforeQuery();
  RayQuery q(mask, false);
  RayTest(bullet->dynamics, ToBullet(origin), ToBullet(origin + dir * reach), q);
  if (q.hits.empty()) return false;
  // The fraction refers to the shortened reach, not to `maxDistance`: with a reach of 20, a
  // fraction of 0.25 is a hit at distance 5.
  if (hit) *hit = ToHit(q.hits[0], origin + dir * (reach * q.hits[0].fraction), reach * q.hits[0].fraction);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 LayerMask mask) {
  std::vector<RaycastHit> out;
  if (!CheckQuery("RaycastAll", origin, direction, maxDistance)) return out;
  Vector3 dir = Normalized(direction);
  float reach = std::min(maxDistance, kQueryReach);
  if (dir == Vec3::zero || reach <= 0) return out;
  BeforeQuery();
  RayQuery q(mask, true);
  RayTest(bullet->dynamics, ToBullet(origin), ToBullet(origin + dir * reach), q);
  // Equal distances are ordered by registration, so the result does not depend on the order in
  // which Bullet reports hits.
  std::sort(q.hits.begin(), q.hits.end(), [](const QueryHit& x, const QueryHit& y) {
    return std::make_pair(x.fraction, x.collider->serial) < std::make_pair(y.fraction, y.collider->serial);
  });
  for (const QueryHit& h : q.hits) out.push_back(ToHit(h, origin + dir * (reach * h.fraction), reach * h.fraction));
  return out;
}

bool PhysicsWorld::Linecast(const Vector3& from, const Vector3& to, LayerMask mask, RaycastHit* hit) {
  // `to` is passed in the direction's place just to have it checked for being finite. When both
  // points are the same, the direction is zero and Raycast reports no hit.
  if (!CheckQuery("Linecast", from, to, 0)) return false;
  return Raycast(from, to - from, Distance(from, to), mask, hit);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              LayerMask mask, RaycastHit* hit) {
  if (!CheckQuery("SphereCast", origin, direction, maxDistance, radius)) return false;
  btSphereShape sphere(radius);
  return Sweep(sphere, origin, QuatIdentity, direction, maxDistance, mask, hit);
}

// The points are the centres of the round ends. For (0, 0, 0) and (0, 2, 0) with radius 0.5, the
// swept capsule is 3 long and starts centred at (0, 1, 0).
bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                               float maxDistance, LayerMask mask, RaycastHit* hit) {
  if (!CheckQuery("CapsuleCast", point1, direction, maxDistance, radius) ||
      !CheckQuery("CapsuleCast", point2, direction, maxDistance, radius))
    return false;
  Vector3 axis = point2 - point1;
  // Bullet's capsule lies along its Y axis, measured between the centres of its round ends.
  btCapsuleShape capsule(radius, Magnitude(axis));
  // When the points coincide there is no axis to turn to; the capsule is then a sphere and needs
  // no rotation.
  Quaternion rotation = Magnitude(axis) > 1e-6f ? FromToRotation(Vec3::up, axis) : QuatIdentity;
  return Sweep(capsule, (point1 + point2) * 0.5f, rotation, direction, maxDistance, mask, hit);
}

// Shared by the sphere and capsule casts, which check their values first. The shape keeps the same
// rotation at both ends, so it slides without turning.
bool PhysicsWorld::Sweep(const btConvexShape& shape, const Vector3& origin, const Quaternion& rotation,
                         const Vector3& direction, float maxDistance, LayerMask mask, RaycastHit* hit) {
  Vector3 dir = Normalized(direction);
  float reach = std::min(maxDistance, kQueryReach);
  if (dir == Vec3::zero || reach <= 0) return false;
  BeforeQuery();
  SweepQuery q(mask);
  bullet->dynamics.convexSweepTest(&shape, ToBullet(origin, rotation), ToBullet(origin + dir * reach, rotation), q);
  if (!q.hit.collider) return false;
  // The hit point is where the surfaces touch, while the distance is how far the shape's origin
  // travelled, so the two are not measured along one line.
  if (hit) *hit = ToHit(q.hit, FromBullet(q.hit.point), reach * q.hit.fraction);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask) {
  if (!CheckQuery("OverlapSphere", center, Vec3::zero, 0, radius)) return {};
  BeforeQuery();
  btSphereShape sphere(radius);
  // The probe lives on the stack and is never added to the world, so no step or other query can
  // meet it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBullet(center, QuatIdentity));
  OverlapQuery q(&probe, mask);
  bullet->dynamics.contactTest(&probe, q);
  // Sorting by serial gives a fixed order and also puts repeated entries next to each other, which
  // `unique` needs to remove them.
  std::sort(q.found.begin(), q.found.end(), [](const Collider* x, const Collider* y) { return x->serial < y->serial; });
  q.found.erase(std::unique(q.found.begin(), q.found.end()), q.found.end());
  return q.found;
}

}  // namespace sg
