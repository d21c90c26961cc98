#pragma once
// What PhysicsWorld's sources share: Bullet's objects behind the world, the events it queues and
// how a Bullet object leads back to its collider. Only PhysicsWorld's sources include this.
#include <algorithm>
#include <tuple>

#include "platform/physics/BulletSupport.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sg {

enum EventKind { kTriggerExit, kTriggerEnter, kCollisionEnter };

// The collider behind a Bullet object; `child` picks the part of a compound.
inline Collider* ColliderOf(const btCollisionObject* o, int child) {
  const btCollisionShape* s = o->getCollisionShape();
  if (s->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(s);
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    s = compound->getChildShape(child);
  }
  return static_cast<Collider*>(s->getUserPointer());
}

inline const SceneObject& OwnerOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return static_cast<const RigidBody*>(o->getUserPointer())->Owner();
  return static_cast<const Collider*>(o->getUserPointer())->Owner();
}

// Whether a query may hit anything of this object: a compound may hold several layers.
inline bool MayBeInMask(const btCollisionObject* o, LayerMask mask) {
  if (o->getCollisionShape()->isCompound()) return true;
  const Collider* c = ColliderOf(o, -1);
  return c && mask.Contains(c->Owner().Layer());
}

inline uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

// The world pose of a collider's shape: its transform moved by its centre.
inline btTransform ShapeTransform(const Vector3& center, const WorldPose& pose) {
  return ToBullet(pose.position + pose.rotation * (center * pose.scale), pose.rotation);
}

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

}  // namespace sg
