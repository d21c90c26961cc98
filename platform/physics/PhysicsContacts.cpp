// PhysicsWorld: this step's contacts turned into trigger and collision events, and their delivery.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldBullet.h"

namespace sg {

// Fixes who is to be told while both colliders are known to exist. The event holds references that
// can be checked later, since callbacks may destroy either side before it is delivered.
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
    // A solid collider on a child object tells both that child and the body's object; one on the
    // body's own object tells it just once.
    if (c.body && &c.body->Owner() != &c.Owner() && !c.placedAsTrigger) out[1] = &c.body->Owner();
  };
  receivers(*t.a, e.aReceivers);
  receivers(*t.b, e.bReceivers);
  return e;
}

// Binary search, which relies on `touching` being sorted by key and then by trigger flag.
bool PhysicsWorld::IsTouching(uint64_t key, bool trigger) const {
  auto at = std::lower_bound(
      touching.begin(), touching.end(), std::make_pair(key, trigger),
      [](const Touch& t, const std::pair<uint64_t, bool>& k) { return std::make_pair(t.key, t.trigger) < k; });
  return at != touching.end() && at->key == key && at->trigger == trigger;
}

// Gathers the contacts, compares them with the pairs of the last step to build events, and calls
// back only once everything is recorded.
void PhysicsWorld::DeliverEvents() {
  // This step's contacts, one entry per collider pair and manifold.
  auto& found = bullet->found;
  found.clear();
  btDispatcher& dispatcher = bullet->dispatcher;
  auto add = [&](Collider* a, Collider* b, const btPersistentManifold* m) {
    if (!a || !b) return;
    // The lower serial goes first, so serials 5 and 2 give the same key whichever of them Bullet
    // lists as body 0.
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
    // Without a compound the whole manifold belongs to one pair. With one, each point may touch a
    // different part, so the pair is worked out point by point.
    if (!o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound()) {
      add(ColliderOf(o0, -1), ColliderOf(o1, -1), m);
      continue;
    }
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      add(ColliderOf(o0, p.m_index0), ColliderOf(o1, p.m_index1), m);
    }
  }
  // Sorting brings the entries of a pair together and puts them in the order of `touching`, which
  // the merge below needs.
  std::sort(found.begin(), found.end());

  auto contactsOf = [&](size_t from, size_t to, Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    auto velocity = [](const Collider& c) {
      if (!c.body) return Vec3::zero;
      // The step has already changed a dynamic body's velocity through the contact, so the one
      // kept from before is used. A collider without a body counts as still.
      return c.body->isKinematic ? FromBullet(c.body->body->getLinearVelocity()) : c.body->impactVelocity;
    };
    // Each side sees the other's motion: if `a` falls at (0, -5, 0) onto a static `b`, forA gets
    // (0, 5, 0) and forB gets (0, -5, 0).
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
        // Each shape has its own surface point, apart by the separation; the midpoint favours
        // neither side.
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
  // Walks two sorted lists side by side. With keys 1 and 3 from the last step and 1 and 4 now, 1
  // goes on without an event, 3 has ended and 4 is new.
  while (i < touching.size() || j < found.size()) {
    // A pair can have several manifolds; they form one group and so lead to at most one event.
    size_t groupEnd = j;
    while (groupEnd < found.size() && found[groupEnd].key == found[j].key &&
           found[groupEnd].trigger == found[j].trigger)
      ++groupEnd;
    bool oldFirst = j == found.size() || (i < touching.size() && std::make_pair(touching[i].key, touching[i].trigger) <
                                                                     std::make_pair(found[j].key, found[j].trigger));
    if (oldFirst) {
      // Only triggers report an end; a collision that ends is dropped without an event.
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
  // Must happen before delivery, because Deliver checks enter events against the current pairs.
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
    // An ended pair is no longer in `touching`, and a collider may have left because it was
    // disabled, so an exit only needs both to exist.
    if (e.kind == kTriggerExit) return true;
    return a->physics && b->physics && IsTouching(e.key, e.trigger);
  };
  auto notify = [&](const Ref<SceneObject>(&receivers)[2], const Ref<Collider>& self, const Ref<Collider>& other,
                    const Collision& collision) {
    for (const Ref<SceneObject>& receiver : receivers)
      for (size_t i = 0;; ++i) {
        // A callback may add or remove components or destroy the object, so the loop goes by index
        // and looks up the object, its size and the event's validity anew each time. An empty
        // second receiver ends at once.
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

}  // namespace sg
