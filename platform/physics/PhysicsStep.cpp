// PhysicsWorld: one fixed step, from the transforms to Bullet and back.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldBullet.h"

namespace sg {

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

}  // namespace sg
