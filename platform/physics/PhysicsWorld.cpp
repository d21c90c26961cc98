/*
 * Keeps the lists of bodies, colliders and joints and ties each entry to its Bullet object. Adding
 * or marking something mostly sets dirty flags, which Refresh later acts on, so several changes
 * share one rebuild. Removal takes effect at once, because the component may be about to go away.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldBullet.h"

namespace sg {

// Only the address of ignoreMasks is taken here: it is declared after bullet, so its zeroes are
// not yet written.
PhysicsWorld::PhysicsWorld(World& w) : WorldSystem(w), bullet(std::make_unique<Bullet>(ignoreMasks)) {}

PhysicsWorld::~PhysicsWorld() {
  // The world destroys its objects first; anything still registered is let go without events.
  for (Joint* j : joints) {
    Drop(*j);
    j->physics = nullptr;
  }
  for (Collider* c : colliders) {
    // Only a collider placed alone has its own object in the world; one in a body leaves with that
    // body below.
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
  // A serial survives removal, so a component added again returns to its old place in the order.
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
    // A collider in the body loses its place with it, while one placed alone keeps its object
    // until it is placed anew.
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

// Exits are built while the touches still exist but delivered last, when the lists are settled,
// since receivers may add or remove components themselves.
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
  // Runs once per joint, so later moves don't shift the anchor. Unrotated, with the joint at x =
  // 2, scale 2, anchor x = 1 and the other body at x = 5, the anchor lies at 2 + 1 * 2 = 4 and
  // connectedAnchor.x is -1.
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
  // Bullet keeps a plain pointer to the constraint, so it must leave the world before it is freed.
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
    // A negative childIndex means the body's transform already places the shape.
    if (c.childIndex >= 0) t = t * c.body->compound->getChildTransform(c.childIndex);
  } else
    return {};
  btVector3 lo, hi;
  c.shape->getAabb(t, lo, hi);
  return {FromBullet((lo + hi) * 0.5f), FromBullet((hi - lo) * 0.5f)};
}

}  // namespace sg
