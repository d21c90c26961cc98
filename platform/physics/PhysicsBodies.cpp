// PhysicsWorld: building Bullet's objects from the colliders, bodies and joints.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldBullet.h"

namespace sg {

// The order matters: placing a collider can mark its old and new bodies dirty, and assembling a
// body raises the count by which joints tell that they are out of date. With nothing pending the
// call returns at once, so getters and queries can call it freely.
void PhysicsWorld::Refresh() {
  if (!structureDirty) return;
  structureDirty = false;
  if (rebindAll) {
    rebindAll = false;
    // Only colliders whose nearest body is now a different one need placing again. Those already
    // dirty are skipped, as Place looks up their body anyway.
    for (Collider* c : colliders)
      if (!c->dirty && FindBody(*c) != c->body) c->dirty = true;
  }
  for (Collider* c : colliders)
    if (c->dirty) Place(*c);
  for (RigidBody* b : bodies)
    if (b->dirty) Assemble(*b);
  RefreshJoints();
}

// Brings each joint's constraint in line with its two bodies: dropped when one is missing or out
// of the world, kept when nothing it was built from changed, and otherwise built anew.
void PhysicsWorld::RefreshJoints() {
  for (Joint* j : joints) {
    RigidBody* a = j->GetComponent<RigidBody>();
    RigidBody* b = j->connectedBody.Get();
    if (!a || !b || a == b) {
      // Logged once, not on every refresh; the flag is cleared as soon as both bodies are there,
      // so a later loss is reported again.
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
    // The frames are measured from each body's centre of mass, which Assemble may move. A changed
    // count therefore means a rebuild, even between the same two bodies.
    if (j->constraint && j->bodyA == a && j->bodyB == b && j->builtA == a->assemblies && j->builtB == b->assemblies)
      continue;
    Drop(*j);
    WorldPose own = WorldPose::Of(j->GetTransform());
    // Takes the anchor from pivot space to centre-of-mass space, with a rotation that turns the
    // constraint's own axis onto `axis`. With the centre of mass at (0, 1, 0), unrotated, and a
    // scaled anchor of (0, 3, 0), the frame's origin is (0, 2, 0).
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

// Starts at the collider's own object and walks up. A RigidBody not registered with this world is
// passed over, so the search goes on to the one above it.
RigidBody* PhysicsWorld::FindBody(const Collider& c) const {
  if (!c.CanMove()) return nullptr;
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
    for (const auto& component : t->Owner().Components())
      if (auto* b = dynamic_cast<RigidBody*>(component.get()); b && b->physics == this) return b;
  return nullptr;
}

// Puts a collider into Bullet from scratch. Unplace comes first because it still needs the old
// shape, object and body, all of which may be replaced below.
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
  // Building a shape can be costly, so it is reused while neither the dimensions nor the scale
  // changed. After a failed build `shape` is null, and the next placement tries again.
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
  // `attached` stays sorted by serial, so the order of a compound's parts does not depend on the
  // order in which colliders were placed.
  if (b) Bullet::InsertBySerial(b->attached, &c);
  c.placedAsTrigger = c.isTrigger;
  // A solid collider gets no collision object of its own here; Assemble puts its shape into the
  // body. A trigger on a body goes on below and gets a separate object.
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
  // The object is kept between placements and may have been static, kinematic or a trigger before,
  // so the old flags are cleared first.
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  // Attached to a body it moves with the body and stays awake; otherwise it sleeps until moved.
  flags |= b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // The plain setter would not leave DISABLE_DEACTIVATION once it is set, so an object that lost
  // its body could not be put to sleep with it.
  o.forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o.setFriction(c.friction);
  o.setRestitution(c.bounciness);
  o.setWorldTransform(ShapeTransform(c.center, pose));
  c.lastPose = pose;
  bullet->dynamics.addCollisionObject(&o);
  if (!b) WakeAround(o);
}

// Undoes Place. The body must be marked before `c.body` is cleared, and neighbours are woken while
// the object still has its old shape and transform.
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
      // Static and kinematic objects do not respond to forces, so waking them would gain nothing.
      if (other != self && !other->isStaticOrKinematicObject()) other->activate();
      return true;
    }
    const btCollisionObject* self;
  } waker(&o);
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  // Resting bodies can hover slightly off a surface while Bullet still keeps the contact, so the
  // box is grown by that distance to find them too.
  btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  bullet->broadphase.aabbTest(lo - reach, hi + reach, waker);
}

// The body must point at the empty shape before the compound is destroyed; otherwise Bullet would
// be left with a dangling shape pointer.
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

// Gives the rigid body its shape, mass, centre of mass and pose, then adds it to the simulation. A
// pose that is not finite ends it early, before the body is added.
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
  // A lone collider on a child object does not qualify: it can be turned or offset against the
  // body, which only a compound can express.
  if (solids.size() == 1 && &solids[0]->Owner() == &b.Owner()) {
    // One shape on the body's own object: the body's centre is the shape's.
    Collider& c = *solids[0];
    // Bullet puts a body's origin at its centre of mass, so the offset moves into `com`: a center
    // of (0, 1, 0) at scale 2 gives (0, 2, 0).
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
      // The volume is that of the shape's bounding box in its own space, an estimate that works
      // for every kind of shape.
      c->shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 size = hi - lo;
      masses.push_back(size.x() * size.y() * size.z());
    }
    // Mass follows volume; the centre of mass and the axes of inertia come from Bullet.
    btScalar volume = 0;
    for (btScalar m : masses) volume += m;
    // With a mass of 10 and volumes 1 and 4, the parts get 2 and 8. If the volumes add up to zero,
    // the mass is shared equally, which avoids dividing by zero.
    for (btScalar& m : masses) m = volume > 0 ? b.mass * m / volume : b.mass / static_cast<btScalar>(masses.size());
    b.compound->calculatePrincipalAxisTransform(masses.data(), com, inertia);
    // The parts were placed relative to the pivot; they are moved to be relative to the centre of
    // mass, now the compound's origin. `false` puts off the box update, which is then done once
    // for all parts.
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
  // Bullet derives a kinematic body's velocity from the difference between these two transforms.
  // Setting both keeps the placement itself from counting as motion.
  rb.setInterpolationWorldTransform(t);
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.isKinematic) {
    // A mass of zero makes Bullet flag the body as static, so the kinematic flag has to be set
    // after this call.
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
  // Added last because Bullet picks the collision group and its handling of the body from the
  // flags and mass it has at this moment.
  bullet->dynamics.addRigidBody(&rb);
  b.inWorld = true;
  b.lastPose = pose;
}

}  // namespace sg
