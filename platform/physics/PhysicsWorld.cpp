#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <tuple>

#include "platform/physics/BulletSupport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RayShapes.h"
#include "platform/physics/RigidBody.h"

namespace sg {
namespace {

enum EventKind { kTriggerExit, kTriggerEnter, kCollisionEnter };

// The collider behind a Bullet object; `child` picks the part of a compound.
Collider* ColliderOf(const btCollisionObject* o, int child) {
  const btCollisionShape* s = o->getCollisionShape();
  if (s->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(s);
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    s = compound->getChildShape(child);
  }
  return static_cast<Collider*>(s->getUserPointer());
}

const SceneObject& OwnerOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return static_cast<const RigidBody*>(o->getUserPointer())->Owner();
  return static_cast<const Collider*>(o->getUserPointer())->Owner();
}

// Whether a query may hit anything of this object: a compound may hold several layers.
bool MayBeInMask(const btCollisionObject* o, LayerMask mask) {
  if (o->getCollisionShape()->isCompound()) return true;
  const Collider* c = ColliderOf(o, -1);
  return c && mask.Contains(c->Owner().Layer());
}

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// The world pose of a collider's shape: its transform moved by its centre.
btTransform ShapeTransform(const Vector3& center, const WorldPose& pose) {
  return ToBullet(pose.position + pose.rotation * (center * pose.scale), pose.rotation);
}

// What a query hit, before it becomes a RaycastHit.
struct QueryHit {
  Collider* collider = nullptr;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
};

int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Nearest hit, or with `all` the nearest hit of each collider. From inside a convex shape Bullet
// reports no hit or one at the very start; neither counts. Meshes are hit from the front only.
struct RayQuery final : btCollisionWorld::RayResultCallback {
  RayQuery(LayerMask mask, bool all) : mask(mask), all(all) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayBeInMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
    if (!c || !mask.Contains(c->Owner().Layer()) || r.m_hitFraction <= 0) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    QueryHit h{c, r.m_hitFraction, n.normalized(), {}};
    if (all) {
      auto same = std::find_if(hits.begin(), hits.end(), [c](const QueryHit& x) { return x.collider == c; });
      if (same == hits.end())
        hits.push_back(h);
      else if (h.fraction < same->fraction)
        *same = h;
      return m_closestHitFraction;
    }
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

struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
  OverlapQuery(const btCollisionObject* probe, LayerMask mask) : probe(probe), mask(mask) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayBeInMask(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (p.getDistance() > 0) return 0;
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

struct PhysicsWorld::Event {
  int kind = kTriggerEnter;
  uint64_t key = 0;
  bool trigger = false;
  Ref<Collider> a, b;
  // Each side's receivers: the collider's object and, when it differs, its rigid body's.
  Ref<SceneObject> aReceivers[2], bReceivers[2];
  Collision forA, forB;
};

// Bullet's objects, with the filters that give it the engine's rules.
struct PhysicsWorld::Bullet {
  // Which objects may meet at all: never two parts of one body, never two static colliders,
  // and without a trigger only where a dynamic body takes part.
  struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return MayMeet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                     static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };
  struct Side {
    const RigidBody* body;
    bool dynamic;
    bool trigger;
  };
  static Side SideOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject)
      return {static_cast<const RigidBody*>(o->getUserPointer()), !o->isStaticOrKinematicObject(), false};
    auto* c = static_cast<const Collider*>(o->getUserPointer());
    return {c->body, false, c->placedAsTrigger};
  }
  static bool MayMeet(const btCollisionObject* a, const btCollisionObject* b) {
    if (a->getCollisionShape() == &EmptyShape() || b->getCollisionShape() == &EmptyShape()) return false;
    Side sa = SideOf(a), sb = SideOf(b);
    if (sa.body == sb.body) return false;  // the same body, or both static
    return sa.trigger || sb.trigger || sa.dynamic || sb.dynamic;
  }

  // Layers are checked every step, so a change of layer or of the switch acts at once; a pair
  // that is switched off loses its contacts.
  struct Dispatcher final : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* configuration, const uint32_t* ignoreMasks)
        : btCollisionDispatcher(configuration), ignoreMasks(ignoreMasks) {
      setNearCallback(&Near);
    }
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
      auto& self = static_cast<Dispatcher&>(dispatcher);
      if (self.anyIgnored) {
        int a = OwnerOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)).Layer();
        int b = OwnerOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)).Layer();
        if ((self.ignoreMasks[a] >> b) & 1u) {
          if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
          }
          return;
        }
      }
      btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
    const uint32_t* ignoreMasks;
    bool anyIgnored = false;
  };

  // A collider pair found in this step's contacts.
  struct Found {
    uint64_t key;
    bool trigger;
    uint32_t order;  // position in Bullet's list, for a stable order of contacts
    Collider* a;
    Collider* b;
    const btPersistentManifold* manifold;
    bool operator<(const Found& o) const { return std::tie(key, trigger, order) < std::tie(o.key, o.trigger, o.order); }
  };

  template <class T>
  static void InsertBySerial(std::vector<T*>& list, T* item) {
    auto at = std::lower_bound(list.begin(), list.end(), item, [](T* x, T* y) { return x->serial < y->serial; });
    list.insert(at, item);
  }

  explicit Bullet(const uint32_t* ignoreMasks) : dispatcher(&configuration, ignoreMasks) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setGravity(ToBullet(PhysicsWorld::gravity));
    // Static colliders are asleep; the few that move update their own boxes.
    dynamics.setForceUpdateAllAabbs(false);
  }

  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  PairFilter filter;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<Found> found;  // kept between steps to save allocations
};

PhysicsWorld::PhysicsWorld(World& w) : WorldSystem(w), bullet(std::make_unique<Bullet>(ignoreMasks)) {}

PhysicsWorld::~PhysicsWorld() {
  // The world destroys its objects first; anything still registered is let go without events.
  for (Joint* j : joints) {
    Drop(*j);
    j->physics = nullptr;
  }
  for (Collider* c : colliders) {
    if (c->placement == Collider::Placement::Alone) bullet->dynamics.removeCollisionObject(c->object.get());
    c->physics = nullptr;
    c->body = nullptr;
    c->placement = Collider::Placement::None;
  }
  for (RigidBody* b : bodies) {
    Detach(*b);
    b->physics = nullptr;
    b->attached.clear();
  }
}

// --- Registration --------------------------------------------------------------------------

void PhysicsWorld::Add(RigidBody& b) {
  if (b.serial == 0) b.serial = nextSerial++;
  b.physics = this;
  Bullet::InsertBySerial(bodies, &b);
  writeOrder.push_back(&b);
  writeOrderDirty = true;
  b.dirty = true;
  structureDirty = true;
  rebindAll = true;  // colliders below it now move with it
}

void PhysicsWorld::Remove(RigidBody& b) {
  for (Joint* j : joints)
    if (j->bodyA == &b || j->bodyB == &b) Drop(*j);
  Detach(b);
  for (Collider* c : b.attached) {
    if (c->placement == Collider::Placement::InBody) c->placement = Collider::Placement::None;
    c->body = nullptr;
    c->dirty = true;
  }
  b.attached.clear();
  std::fill(std::begin(b.pendingLinear), std::end(b.pendingLinear), Vec3::zero);
  std::fill(std::begin(b.pendingAngular), std::end(b.pendingAngular), Vec3::zero);
  b.hasPending = b.movePosition = b.moveRotation = false;
  b.dirty = false;
  b.physics = nullptr;
  std::erase(bodies, &b);
  std::erase(writeOrder, &b);
  structureDirty = true;
  rebindAll = true;
}

void PhysicsWorld::Add(Collider& c) {
  if (c.serial == 0) c.serial = nextSerial++;
  c.physics = this;
  Bullet::InsertBySerial(colliders, &c);
  c.dirty = true;
  structureDirty = true;
}

void PhysicsWorld::Remove(Collider& c, bool deliverExits) {
  std::vector<Event> exits;
  for (const Touch& t : touching)
    if ((t.a == &c || t.b == &c) && t.trigger && deliverExits) exits.push_back(MakeEvent(kTriggerExit, t));
  std::erase_if(touching, [&](const Touch& t) { return t.a == &c || t.b == &c; });
  Unplace(c);
  c.dirty = false;
  c.physics = nullptr;
  std::erase(colliders, &c);
  for (const Event& e : exits) Deliver(e);
}

void PhysicsWorld::Add(Joint& j) {
  if (j.serial == 0) j.serial = nextSerial++;
  j.physics = this;
  Configure(j);
  Bullet::InsertBySerial(joints, &j);
  structureDirty = true;
}

// Where the frame lies on the connected body follows from the poses the joint is first made in.
void PhysicsWorld::Configure(Joint& j) {
  if (j.configured || !j.connectedBody) return;
  j.configured = true;
  WorldPose a = WorldPose::Of(j.GetTransform());
  WorldPose b = WorldPose::Of(j.connectedBody->GetTransform());
  Vector3 anchor = a.position + a.rotation * (j.anchor * a.scale);
  Quaternion frame = a.rotation * FromToRotation(j.FrameAxis(), Normalized(j.axis));
  j.connectedAnchor = Inverse(b.rotation) * (anchor - b.position);
  j.connectedFrame = Inverse(b.rotation) * frame;
}

void PhysicsWorld::Remove(Joint& j) {
  Drop(j);
  j.physics = nullptr;
  std::erase(joints, &j);
}

void PhysicsWorld::Drop(Joint& j) {
  if (j.constraint) bullet->dynamics.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.bodyA = j.bodyB = nullptr;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  c.dirty = true;
  structureDirty = true;
}

void PhysicsWorld::MarkDirty(RigidBody& b) {
  if (b.dirty) return;
  b.dirty = true;
  structureDirty = true;
  Detach(b);  // its shape is about to change: keep Bullet away from it until it is assembled
}

Bounds PhysicsWorld::BoundsOf(const Collider& c) {
  Refresh();
  btTransform t;
  if (c.placement == Collider::Placement::Alone)
    t = c.object->getWorldTransform();
  else if (c.placement == Collider::Placement::InBody) {
    t = c.body->body->getWorldTransform();
    if (c.childIndex >= 0) t = t * c.body->compound->getChildTransform(c.childIndex);
  } else
    return {};
  btVector3 lo, hi;
  c.shape->getAabb(t, lo, hi);
  return {FromBullet((lo + hi) * 0.5f), FromBullet((hi - lo) * 0.5f)};
}

// --- Building Bullet's objects -------------------------------------------------------------

void PhysicsWorld::Refresh() {
  if (!structureDirty) return;
  structureDirty = false;
  if (rebindAll) {
    rebindAll = false;
    for (Collider* c : colliders)
      if (!c->dirty && FindBody(*c) != c->body) c->dirty = true;
  }
  for (Collider* c : colliders)
    if (c->dirty) Place(*c);
  for (RigidBody* b : bodies)
    if (b->dirty) Assemble(*b);
  RefreshJoints();
}

void PhysicsWorld::RefreshJoints() {
  for (Joint* j : joints) {
    RigidBody* a = j->GetComponent<RigidBody>();
    RigidBody* b = j->connectedBody.Get();
    if (!a || !b || a == b) {
      if (!j->refused)
        world.log.Error("\"{}\": {} needs a RigidBody on its object and another as connectedBody; it holds nothing",
                        j->Owner().Path(), j->Type().name);
      j->refused = true;
      Drop(*j);
      continue;
    }
    j->refused = false;
    Configure(*j);
    if (!a->inWorld || !b->inWorld) {
      Drop(*j);
      continue;
    }
    if (j->constraint && j->bodyA == a && j->bodyB == b && j->builtA == a->assemblies && j->builtB == b->assemblies)
      continue;
    Drop(*j);
    WorldPose own = WorldPose::Of(j->GetTransform());
    btTransform frameA = ToBullet(a->comPosition, a->comRotation).inverse() *
                         ToBullet(j->anchor * own.scale, FromToRotation(j->FrameAxis(), Normalized(j->axis)));
    btTransform frameB =
        ToBullet(b->comPosition, b->comRotation).inverse() * ToBullet(j->connectedAnchor, j->connectedFrame);
    j->constraint = j->Build(*a->body, *b->body, frameA, frameB);
    bullet->dynamics.addConstraint(j->constraint.get(), true);  // joined bodies do not collide
    j->bodyA = a;
    j->bodyB = b;
    j->builtA = a->assemblies;
    j->builtB = b->assemblies;
  }
}

RigidBody* PhysicsWorld::FindBody(const Collider& c) const {
  if (!c.CanMove()) return nullptr;
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
    for (const auto& component : t->Owner().Components())
      if (auto* b = dynamic_cast<RigidBody*>(component.get()); b && b->physics == this) return b;
  return nullptr;
}

void PhysicsWorld::Place(Collider& c) {
  Unplace(c);
  c.dirty = false;
  WorldPose pose = WorldPose::Of(c.GetTransform());
  c.poseRefused = !pose.IsFinite();
  if (c.poseRefused) {
    world.log.Error("\"{}\": {} is at a position, rotation or scale that is not finite; it collides once it is not",
                    c.Owner().Path(), c.Type().name);
    return;
  }
  if (c.shapeDirty || !c.shape || pose.scale != c.builtScale) {
    c.shape = c.BuildShape(pose.scale);
    c.builtScale = pose.scale;
    c.shapeDirty = false;
    if (c.shape) c.shape->setUserPointer(&c);
  }
  if (!c.shape) return;
  if (!c.CanMove())
    if (auto* moving = c.GetComponentInParent<RigidBody>(); moving && moving->physics == this)
      world.log.Warning("\"{}\": a {} is static; it does not move with the rigid body of \"{}\"", c.Owner().Path(),
                        c.Type().name, moving->Owner().Path());

  RigidBody* b = FindBody(c);
  c.body = b;
  if (b) Bullet::InsertBySerial(b->attached, &c);
  c.placedAsTrigger = c.isTrigger;
  if (b && !c.isTrigger) {
    c.placement = Collider::Placement::InBody;
    MarkDirty(*b);
    return;
  }
  c.placement = Collider::Placement::Alone;
  if (!c.object) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserPointer(&c);
    c.object->setUserIndex(kColliderObject);
  }
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Attached to a body it moves with the body and stays awake; otherwise it sleeps until moved.
  flags |= b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
  o.setWorldTransform(ShapeTransform(c.center, pose));
  c.lastPose = pose;
  bullet->dynamics.addCollisionObject(&o);
  if (!b) WakeAround(o);
}

void PhysicsWorld::Unplace(Collider& c) {
  if (c.placement == Collider::Placement::InBody) MarkDirty(*c.body);
  if (c.placement == Collider::Placement::Alone) {
    WakeAround(*c.object);
    bullet->dynamics.removeCollisionObject(c.object.get());
  }
  if (c.body) std::erase(c.body->attached, &c);
  c.body = nullptr;
  c.placement = Collider::Placement::None;
  c.childIndex = -1;
}

// Bullet leaves sleeping bodies where they are when what they rest on goes or moves.
void PhysicsWorld::WakeAround(const btCollisionObject& o) {
  struct Waker final : btBroadphaseAabbCallback {
    explicit Waker(const btCollisionObject* self) : self(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (other != self && !other->isStaticOrKinematicObject()) other->activate();
      return true;
    }
    const btCollisionObject* self;
  } waker(&o);
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  bullet->broadphase.aabbTest(lo - reach, hi + reach, waker);
}

void PhysicsWorld::Detach(RigidBody& b) {
  if (b.inWorld) {
    WakeAround(*b.body);
    bullet->dynamics.removeRigidBody(b.body.get());
  }
  b.inWorld = false;
  b.body->setCollisionShape(&EmptyShape());
  b.compound.reset();
  b.hasChildSolids = false;
}

void PhysicsWorld::Assemble(RigidBody& b) {
  b.dirty = false;
  ++b.assemblies;
  WorldPose pose = WorldPose::Of(b.GetTransform(), &b.depth);
  writeOrderDirty = true;
  if (!pose.IsFinite()) {
    world.log.Error("\"{}\": RigidBody is at a position or rotation that is not finite; it is simulated once it is not",
                    b.Owner().Path());
    return;
  }
  std::vector<Collider*> solids;
  for (Collider* c : b.attached)
    if (c->placement == Collider::Placement::InBody) solids.push_back(c);

  btTransform pivot = ToBullet(pose.position, pose.rotation);
  btTransform com = btTransform::getIdentity();
  btCollisionShape* shape = &EmptyShape();
  // A body without solid colliders gets the inertia of a ball half a metre across.
  btVector3 inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
  if (solids.size() == 1 && &solids[0]->Owner() == &b.Owner()) {
    // One shape on the body's own object: the body's centre is the shape's.
    Collider& c = *solids[0];
    com.setOrigin(ToBullet(c.center * pose.scale));
    shape = c.shape.get();
    shape->calculateLocalInertia(b.mass, inertia);
  } else if (!solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    std::vector<btScalar> masses;
    for (Collider* c : solids) {
      WorldPose cp = &c->Owner() == &b.Owner() ? pose : WorldPose::Of(c->GetTransform());
      btTransform local = pivot.inverse() * ShapeTransform(c->center, cp);
      c->childIndex = b.compound->getNumChildShapes();
      b.compound->addChildShape(local, c->shape.get());
      if (&c->Owner() != &b.Owner()) {
        b.hasChildSolids = true;
        c->lastPose = {FromBullet(local.getOrigin()), FromBullet(local.getRotation()), cp.scale};
      }
      btVector3 lo, hi;
      c->shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 size = hi - lo;
      masses.push_back(size.x() * size.y() * size.z());
    }
    // Mass follows volume; the centre of mass and the axes of inertia come from Bullet.
    btScalar volume = 0;
    for (btScalar m : masses) volume += m;
    for (btScalar& m : masses) m = volume > 0 ? b.mass * m / volume : b.mass / static_cast<btScalar>(masses.size());
    b.compound->calculatePrincipalAxisTransform(masses.data(), com, inertia);
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
      b.compound->updateChildTransform(i, com.inverse() * b.compound->getChildTransform(i), false);
    b.compound->recalculateLocalAabb();
    shape = b.compound.get();
  }
  b.comPosition = FromBullet(com.getOrigin());
  b.comRotation = FromBullet(com.getRotation());

  btRigidBody& rb = *b.body;
  rb.setCollisionShape(shape);
  btTransform t = pivot * com;
  rb.setWorldTransform(t);
  rb.setInterpolationWorldTransform(t);
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.isKinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setMassProps(b.mass, inertia);
    rb.setCollisionFlags(flags);
    rb.forceActivationState(ACTIVE_TAG);
  }
  rb.updateInertiaTensor();
  rb.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  rb.setFriction(solids.empty() ? 0.6f : solids[0]->friction);
  rb.setRestitution(solids.empty() ? 0.0f : solids[0]->bounciness);
  bullet->dynamics.addRigidBody(&rb);
  b.inWorld = true;
  b.lastPose = pose;
}

// --- One step ------------------------------------------------------------------------------

void PhysicsWorld::Simulate(float step) {
  Refresh();
  // What game code moved since the last step, it moved over the frames in between.
  const float span = std::max(step, movedOver);
  movedOver = 0;
  if (FollowTransforms(step, span)) Refresh();
  ApplyPending(step);
  ForgetTriggerContacts();
  bullet->dynamics.stepSimulation(step, 0, step);  // exactly one step of `step` seconds
  aabbsStale = true;
  ApplyDrag(step);
  WritePoses();
  DeliverEvents();
}

bool PhysicsWorld::RefuseNonFinite(Transform& t, const WorldPose& pose, const WorldPose& last) {
  if (AllFinite(pose.position) && AllFinite(pose.rotation)) return false;
  world.log.Error("\"{}\" was moved to a position or rotation that is not finite; physics put it back",
                  t.Owner().Path());
  t.SetPosition(last.position);
  t.SetRotation(last.rotation);
  return true;
}

void PhysicsWorld::EndFrame() { movedOver += world.time.DeltaTime(); }

bool PhysicsWorld::FollowTransforms(float step, float span) {
  bool rebuild = false;
  // Those refused for a pose that was not finite come in once it is.
  for (RigidBody* b : bodies)
    if (!b->inWorld && !b->dirty && WorldPose::Of(b->GetTransform()).IsFinite()) {
      MarkDirty(*b);
      rebuild = true;
    }
  for (Collider* c : colliders)
    if (c->poseRefused && WorldPose::Of(c->GetTransform()).IsFinite()) {
      MarkDirty(*c);
      rebuild = true;
    }

  for (RigidBody* b : bodies) {
    if (!b->inWorld) continue;
    int depth = 0;
    WorldPose pose = WorldPose::Of(b->GetTransform(), &depth);
    if (RefuseNonFinite(b->GetTransform(), pose, b->lastPose)) continue;
    if (depth != b->depth) {
      b->depth = depth;
      writeOrderDirty = true;
    }
    if (pose.scale != b->lastPose.scale) {
      b->lastPose.scale = pose.scale;
      for (Collider* c : b->attached)
        if (&c->Owner() == &b->Owner()) {
          MarkDirty(*c);
          rebuild = true;
        }
    }
    if (b->movePosition) pose.position = b->targetPosition;
    if (b->moveRotation) pose.rotation = b->targetRotation;
    if (!pose.SamePlace(b->lastPose)) MoveBody(*b, pose, step, span);
    if (b->hasChildSolids) rebuild |= FollowChildSolids(*b, pose);
  }
  for (Collider* c : colliders) {
    if (c->placement != Collider::Placement::Alone) continue;
    WorldPose pose = WorldPose::Of(c->GetTransform());
    if (RefuseNonFinite(c->GetTransform(), pose, c->lastPose)) continue;
    if (pose.scale != c->builtScale) {
      MarkDirty(*c);
      rebuild = true;
    } else if (!pose.SamePlace(c->lastPose)) {
      MoveAlone(*c, pose);
    }
  }
  return rebuild;
}

void PhysicsWorld::MoveBody(RigidBody& b, const WorldPose& pose, float step, float span) {
  const btTransform com = ToBullet(b.comPosition, b.comRotation);
  btTransform t = ToBullet(pose.position, pose.rotation) * com;
  btRigidBody& rb = *b.body;
  rb.setWorldTransform(t);  // a kinematic body travels there in the step
  if (!b.isKinematic) {
    rb.setInterpolationWorldTransform(t);
    rb.activate(true);
  } else if (!b.movePosition && !b.moveRotation && span > step) {
    // Moved by its transform over several frames' time, or one long frame's: it pushes what it
    // meets at the speed of that move, not at the speed of making all of it in one step, which
    // would throw a hero it walks into across the street.
    const float before = 1 - step / span;
    rb.setInterpolationWorldTransform(
        ToBullet(Lerp(b.lastPose.position, pose.position, before), Slerp(b.lastPose.rotation, pose.rotation, before)) *
        com);
  }
  b.lastPose.position = pose.position;
  b.lastPose.rotation = pose.rotation;
}

bool PhysicsWorld::FollowChildSolids(RigidBody& b, const WorldPose& bodyPose) {
  btTransform toBody = ToBullet(bodyPose.position, bodyPose.rotation).inverse();
  btTransform fromCom = ToBullet(b.comPosition, b.comRotation).inverse();
  bool reshaped = false, moved = false;
  for (Collider* c : b.attached) {
    if (c->placement != Collider::Placement::InBody || &c->Owner() == &b.Owner()) continue;
    WorldPose cp = WorldPose::Of(c->GetTransform());
    if (cp.scale != c->builtScale) {
      MarkDirty(*c);
      reshaped = true;
      continue;
    }
    btTransform local = toBody * ShapeTransform(c->center, cp);
    WorldPose relative{FromBullet(local.getOrigin()), FromBullet(local.getRotation()), cp.scale};
    if (relative.SamePlace(c->lastPose)) continue;
    c->lastPose = relative;
    b.compound->updateChildTransform(c->childIndex, fromCom * local, false);
    moved = true;
  }
  if (moved) b.compound->recalculateLocalAabb();
  return reshaped;
}

void PhysicsWorld::MoveAlone(Collider& c, const WorldPose& pose) {
  bool isStatic = !c.body;
  if (isStatic) WakeAround(*c.object);  // what rested on it where it was
  c.object->setWorldTransform(ShapeTransform(c.center, pose));
  bullet->dynamics.updateSingleAabb(c.object.get());
  if (isStatic) WakeAround(*c.object);  // what it now meets
  c.lastPose = pose;
}

// A touch of a trigger holds only what this step finds. Bullet keeps a contact while it still
// reads as touching, and one deep inside a volume goes on reading so when its object jumps out,
// or passes out through another face: the touch would never end.
void PhysicsWorld::ForgetTriggerContacts() {
  btDispatcher& dispatcher = bullet->dispatcher;
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) m->clearManifold();
  }
}

void PhysicsWorld::ApplyPending(float step) {
  for (RigidBody* b : bodies) {
    if (!b->inWorld) continue;
    btRigidBody& rb = *b->body;
    if (b->hasPending && !b->isKinematic) {
      const Vector3* f = b->pendingLinear;
      Vector3 dv = (f[0] / b->mass + f[1]) * step + f[2] / b->mass + f[3];
      rb.setLinearVelocity(rb.getLinearVelocity() + ToBullet(dv));
      if (!b->freezeRotation) {
        const Vector3* t = b->pendingAngular;
        btVector3 dw = rb.getInvInertiaTensorWorld() * ToBullet(t[0] * step + t[2]) + ToBullet(t[1] * step + t[3]);
        rb.setAngularVelocity(rb.getAngularVelocity() + dw);
      }
      rb.activate(true);
    }
    std::fill(std::begin(b->pendingLinear), std::end(b->pendingLinear), Vec3::zero);
    std::fill(std::begin(b->pendingAngular), std::end(b->pendingAngular), Vec3::zero);
    b->hasPending = false;
    b->wasActive = rb.isActive();
    // What the body carries into its contacts: Bullet adds gravity before it solves them.
    b->impactVelocity = FromBullet(rb.getLinearVelocity());
    if (b->useGravity && b->wasActive && !b->isKinematic) b->impactVelocity += gravity * step;
  }
}

void PhysicsWorld::ApplyDrag(float step) {
  for (RigidBody* b : bodies) {
    if (!b->inWorld || b->isKinematic || !b->body->isActive()) continue;
    btRigidBody& rb = *b->body;
    float keep = Clamp01(1.0f - b->drag * step);
    float keepTurning = Clamp01(1.0f - b->angularDrag * step);
    if (keep != 1.0f) rb.setLinearVelocity(rb.getLinearVelocity() * keep);
    if (keepTurning != 1.0f) rb.setAngularVelocity(rb.getAngularVelocity() * keepTurning);
  }
}

void PhysicsWorld::WritePoses() {
  if (writeOrderDirty) {
    std::sort(writeOrder.begin(), writeOrder.end(), [](const RigidBody* x, const RigidBody* y) {
      return std::tie(x->depth, x->serial) < std::tie(y->depth, y->serial);
    });
    writeOrderDirty = false;
  }
  for (RigidBody* b : writeOrder) {
    if (!b->inWorld) continue;
    Transform& t = b->GetTransform();
    bool moved = false;
    if (b->isKinematic) {
      moved = b->movePosition || b->moveRotation;  // it went where it was sent
      if (moved) {
        t.SetPosition(b->lastPose.position);
        t.SetRotation(b->lastPose.rotation);
      }
    } else if (b->wasActive || b->body->isActive()) {
      btTransform pivot = b->body->getWorldTransform() * ToBullet(b->comPosition, b->comRotation).inverse();
      t.SetPosition(FromBullet(pivot.getOrigin()));
      t.SetRotation(FromBullet(pivot.getRotation()));
      moved = true;
    }
    b->movePosition = b->moveRotation = false;
    if (!moved) continue;
    WorldPose now = WorldPose::Of(t);
    b->lastPose.position = now.position;
    b->lastPose.rotation = now.rotation;
    // Triggers on the body come along, so that queries see them where the body is.
    for (Collider* c : b->attached)
      if (c->placement == Collider::Placement::Alone) MoveAlone(*c, WorldPose::Of(c->GetTransform()));
  }
}

// --- Events --------------------------------------------------------------------------------

PhysicsWorld::Event PhysicsWorld::MakeEvent(int kind, const Touch& t) const {
  Event e;
  e.kind = kind;
  e.key = t.key;
  e.trigger = t.trigger;
  e.a = t.a;
  e.b = t.b;
  // A trigger below a body (a sword tip) speaks for itself only: the body's object would
  // otherwise hear every volume twice, once through its own collider and once through the tip.
  auto receivers = [](const Collider& c, Ref<SceneObject>(&out)[2]) {
    out[0] = &c.Owner();
    if (c.body && &c.body->Owner() != &c.Owner() && !c.placedAsTrigger) out[1] = &c.body->Owner();
  };
  receivers(*t.a, e.aReceivers);
  receivers(*t.b, e.bReceivers);
  return e;
}

bool PhysicsWorld::IsTouching(uint64_t key, bool trigger) const {
  auto at = std::lower_bound(
      touching.begin(), touching.end(), std::make_pair(key, trigger),
      [](const Touch& t, const std::pair<uint64_t, bool>& k) { return std::make_pair(t.key, t.trigger) < k; });
  return at != touching.end() && at->key == key && at->trigger == trigger;
}

void PhysicsWorld::DeliverEvents() {
  // This step's contacts, one entry per collider pair and manifold.
  auto& found = bullet->found;
  found.clear();
  btDispatcher& dispatcher = bullet->dispatcher;
  auto add = [&](Collider* a, Collider* b, const btPersistentManifold* m) {
    if (!a || !b) return;
    if (a->serial > b->serial) std::swap(a, b);
    uint64_t key = PairKey(a->serial, b->serial);
    if (!found.empty() && found.back().manifold == m && found.back().key == key) return;
    found.push_back({key, a->placedAsTrigger || b->placedAsTrigger, static_cast<uint32_t>(found.size()), a, b, m});
  };
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound()) {
      add(ColliderOf(o0, -1), ColliderOf(o1, -1), m);
      continue;
    }
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      add(ColliderOf(o0, p.m_index0), ColliderOf(o1, p.m_index1), m);
    }
  }
  std::sort(found.begin(), found.end());

  auto contactsOf = [&](size_t from, size_t to, Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    auto velocity = [](const Collider& c) {
      if (!c.body) return Vec3::zero;
      return c.body->isKinematic ? FromBullet(c.body->body->getLinearVelocity()) : c.body->impactVelocity;
    };
    e.forA = {b, &b->Owner(), b->body, velocity(*b) - velocity(*a), {}, a};
    e.forB = {a, &a->Owner(), a->body, velocity(*a) - velocity(*b), {}, b};
    for (size_t i = from; i < to; ++i) {
      const btPersistentManifold* m = found[i].manifold;
      bool compound =
          m->getBody0()->getCollisionShape()->isCompound() || m->getBody1()->getCollisionShape()->isCompound();
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        Collider* c0 = ColliderOf(m->getBody0(), compound ? p.m_index0 : -1);
        Collider* c1 = ColliderOf(m->getBody1(), compound ? p.m_index1 : -1);
        float towardA;  // Bullet's normal points from body 1 toward body 0
        if (c0 == a && c1 == b)
          towardA = 1;
        else if (c0 == b && c1 == a)
          towardA = -1;
        else
          continue;
        Vector3 point = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        Vector3 normal = FromBullet(p.m_normalWorldOnB) * towardA;
        e.forA.contacts.push_back({point, normal, p.getDistance(), a, b});
        e.forB.contacts.push_back({point, -normal, p.getDistance(), b, a});
      }
    }
  };

  // Compare with the last step: what ended, what began.
  std::vector<Event> exits, enters, collisions;
  std::vector<Touch> now;
  size_t i = 0, j = 0;
  while (i < touching.size() || j < found.size()) {
    size_t groupEnd = j;
    while (groupEnd < found.size() && found[groupEnd].key == found[j].key &&
           found[groupEnd].trigger == found[j].trigger)
      ++groupEnd;
    bool oldFirst = j == found.size() || (i < touching.size() && std::make_pair(touching[i].key, touching[i].trigger) <
                                                                     std::make_pair(found[j].key, found[j].trigger));
    if (oldFirst) {
      if (touching[i].trigger) exits.push_back(MakeEvent(kTriggerExit, touching[i]));
      ++i;
      continue;
    }
    const Bullet::Found& f = found[j];
    Touch t{f.key, f.trigger, f.a, f.b};
    bool continuing = i < touching.size() && touching[i].key == f.key && touching[i].trigger == f.trigger;
    if (continuing)
      ++i;
    else if (f.trigger)
      enters.push_back(MakeEvent(kTriggerEnter, t));
    else {
      collisions.push_back(MakeEvent(kCollisionEnter, t));
      contactsOf(j, groupEnd, collisions.back());
    }
    now.push_back(t);
    j = groupEnd;
  }
  touching.swap(now);

  for (const auto* list : {&exits, &enters, &collisions})
    for (const Event& e : *list) Deliver(e);
}

void PhysicsWorld::Deliver(const Event& e) {
  // Earlier callbacks may have disabled or destroyed either side: check before each side.
  auto stillValid = [&] {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return false;
    if (e.kind == kTriggerExit) return true;
    return a->physics && b->physics && IsTouching(e.key, e.trigger);
  };
  auto notify = [&](const Ref<SceneObject>(&receivers)[2], const Ref<Collider>& self, const Ref<Collider>& other,
                    const Collision& collision) {
    for (const Ref<SceneObject>& receiver : receivers)
      for (size_t i = 0;; ++i) {
        SceneObject* o = receiver.Get();
        if (!o || i >= o->Components().size() || !stillValid()) break;
        auto* r = dynamic_cast<Behaviour*>(o->Components()[i].get());
        if (!r || !r->IsActiveAndEnabled() || !o->ActiveInHierarchy() || o->IsBeingDestroyed()) continue;
        switch (e.kind) {
          case kTriggerExit:
            r->OnTriggerExit(*other.Get(), *self.Get());
            break;
          case kTriggerEnter:
            r->OnTriggerEnter(*other.Get(), *self.Get());
            break;
          default:
            r->OnCollisionEnter(collision);
            break;
        }
      }
  };
  notify(e.aReceivers, e.a, e.b, e.forA);
  notify(e.bReceivers, e.b, e.a, e.forB);
}

// --- Layers --------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    world.log.Error("IgnoreLayerCollision: layers {} and {} must both be 0 to 31", layerA, layerB);
    return;
  }
  auto set = [ignore](uint32_t& mask, int layer) { mask = ignore ? mask | (1u << layer) : mask & ~(1u << layer); };
  set(ignoreMasks[layerA], layerB);
  set(ignoreMasks[layerB], layerA);
  bullet->dispatcher.anyIgnored =
      std::any_of(std::begin(ignoreMasks), std::end(ignoreMasks), [](uint32_t m) { return m; });
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (ignoreMasks[layerA] >> layerB) & 1u;
}

// --- Queries -------------------------------------------------------------------------------

void PhysicsWorld::BeforeQuery() {
  Refresh();
  // The step computed the boxes before it moved the bodies.
  if (aabbsStale) bullet->dynamics.updateAabbs();
  aabbsStale = false;
}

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

RaycastHit ToHit(const QueryHit& h, const Vector3& point, float distance) {
  return {point, FromBullet(h.normal), distance, h.collider, &h.collider->Owner(), h.collider->AttachedRigidBody()};
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                           RaycastHit* hit) {
  if (!CheckQuery("Raycast", origin, direction, maxDistance)) return false;
  Vector3 dir = Normalized(direction);
  float reach = std::min(maxDistance, kQueryReach);
  if (dir == Vec3::zero || reach <= 0) return false;
  BeforeQuery();
  RayQuery q(mask, false);
  RayTest(bullet->dynamics, ToBullet(origin), ToBullet(origin + dir * reach), q);
  if (q.hits.empty()) return false;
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
  std::sort(q.hits.begin(), q.hits.end(), [](const QueryHit& x, const QueryHit& y) {
    return std::make_pair(x.fraction, x.collider->serial) < std::make_pair(y.fraction, y.collider->serial);
  });
  for (const QueryHit& h : q.hits) out.push_back(ToHit(h, origin + dir * (reach * h.fraction), reach * h.fraction));
  return out;
}

bool PhysicsWorld::Linecast(const Vector3& from, const Vector3& to, LayerMask mask, RaycastHit* hit) {
  if (!CheckQuery("Linecast", from, to, 0)) return false;
  return Raycast(from, to - from, Distance(from, to), mask, hit);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              LayerMask mask, RaycastHit* hit) {
  if (!CheckQuery("SphereCast", origin, direction, maxDistance, radius)) return false;
  btSphereShape sphere(radius);
  return Sweep(sphere, origin, QuatIdentity, direction, maxDistance, mask, hit);
}

bool PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                               float maxDistance, LayerMask mask, RaycastHit* hit) {
  if (!CheckQuery("CapsuleCast", point1, direction, maxDistance, radius) ||
      !CheckQuery("CapsuleCast", point2, direction, maxDistance, radius))
    return false;
  Vector3 axis = point2 - point1;
  // Bullet's capsule lies along its Y axis, measured between the centres of its round ends.
  btCapsuleShape capsule(radius, Magnitude(axis));
  Quaternion rotation = Magnitude(axis) > 1e-6f ? FromToRotation(Vec3::up, axis) : QuatIdentity;
  return Sweep(capsule, (point1 + point2) * 0.5f, rotation, direction, maxDistance, mask, hit);
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, const Vector3& origin, const Quaternion& rotation,
                         const Vector3& direction, float maxDistance, LayerMask mask, RaycastHit* hit) {
  Vector3 dir = Normalized(direction);
  float reach = std::min(maxDistance, kQueryReach);
  if (dir == Vec3::zero || reach <= 0) return false;
  BeforeQuery();
  SweepQuery q(mask);
  bullet->dynamics.convexSweepTest(&shape, ToBullet(origin, rotation), ToBullet(origin + dir * reach, rotation), q);
  if (!q.hit.collider) return false;
  if (hit) *hit = ToHit(q.hit, FromBullet(q.hit.point), reach * q.hit.fraction);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask) {
  if (!CheckQuery("OverlapSphere", center, Vec3::zero, 0, radius)) return {};
  BeforeQuery();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBullet(center, QuatIdentity));
  OverlapQuery q(&probe, mask);
  bullet->dynamics.contactTest(&probe, q);
  std::sort(q.found.begin(), q.found.end(), [](const Collider* x, const Collider* y) { return x->serial < y->serial; });
  q.found.erase(std::unique(q.found.begin(), q.found.end()), q.found.end());
  return q.found;
}

}  // namespace sg
