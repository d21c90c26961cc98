#include "platform/physics/RayShapes.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Random.h"

namespace sg::test {
namespace {

// The nearest hit past the ray's start, with the part of a compound it hit.
struct Nearest final : btCollisionWorld::RayResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    EXPECT_TRUE(normalInWorldSpace);
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = r.m_hitNormalLocal.normalized();
    return r.m_hitFraction;
  }
  int part = -1;
  btVector3 normal{0, 0, 0};
};

// The geometry of a sphere, capsule or box from its own sizes, worked out as distances rather
// than by solving rays: how far a local point lies outside it (negative inside), and the outward
// normal of the surface nearest to it.
struct Surface {
  btScalar outside;
  btVector3 normal;
};

Surface SurfaceNear(const btCollisionShape& shape, const btVector3& p) {
  if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btVector3 q = p.absolute() - static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    btVector3 out(std::max(q.x(), btScalar(0)), std::max(q.y(), btScalar(0)), std::max(q.z(), btScalar(0)));
    int face = q.maxAxis();
    btVector3 normal(0, 0, 0);
    normal[face] = p[face] < 0 ? -1 : 1;
    return {out.length() + std::min(q[face], btScalar(0)), normal};
  }
  // A sphere is a capsule without a straight part.
  btVector3 core(0, 0, 0);
  btScalar radius;
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    radius = static_cast<const btSphereShape&>(shape).getRadius();
  } else {
    auto& c = static_cast<const btCapsuleShape&>(shape);
    core[c.getUpAxis()] = std::clamp(p[c.getUpAxis()], -c.getHalfHeight(), c.getHalfHeight());
    radius = c.getRadius();
  }
  return {(p - core).length() - radius, (p - core).normalized()};
}

// A part a ray may hit: a whole object or one child of its compound.
struct Part {
  const btCollisionObject* object;
  int index;
  const btCollisionShape* shape;
  btTransform pose;
};

std::vector<Part> PartsOf(const std::vector<std::unique_ptr<btCollisionObject>>& objects) {
  std::vector<Part> parts;
  for (auto& o : objects) {
    const btCollisionShape* s = o->getCollisionShape();
    if (!s->isCompound()) {
      parts.push_back({o.get(), -1, s, o->getWorldTransform()});
      continue;
    }
    auto* c = static_cast<const btCompoundShape*>(s);
    for (int i = 0; i < c->getNumChildShapes(); ++i)
      parts.push_back({o.get(), i, c->getChildShape(i), o->getWorldTransform() * c->getChildTransform(i)});
  }
  return parts;
}

// The expected hit, found by marching along the ray by each part's distance, which never steps
// past a surface. Parts the ray starts in or on are not hit.
struct Expected {
  const Part* part = nullptr;
  btScalar distance = 0;
  btVector3 normal{0, 0, 0};
};

Expected March(const std::vector<Part>& parts, const btVector3& from, const btVector3& to) {
  Expected best;
  btScalar length = (to - from).length();
  btVector3 dir = (to - from) / length;
  for (const Part& part : parts) {
    btScalar t = 0;
    auto at = [&](btScalar s) { return SurfaceNear(*part.shape, part.pose.invXform(from + dir * s)); };
    if (at(0).outside <= 0) continue;
    for (int step = 0; step < 100000 && t <= length; ++step) {
      Surface here = at(t);
      if (here.outside < 1e-6f) {
        // At a shallow angle the march stops short of the entry by up to 1e-6 / sin(angle): walk on to it.
        for (btScalar s = t; s < t + 1e-3f; s += 1e-6f)
          if (at(s).outside <= 0) {
            t = s;
            break;
          }
        if (!best.part || t < best.distance) best = {&part, t, part.pose.getBasis() * here.normal};
        break;
      }
      t += here.outside;
    }
  }
  return best;
}

// Random primitive shapes in random poses, each ray cast by Bullet and by RayTest.
class RayShapesTest : public ::testing::TestWithParam<int> {
 protected:
  RayShapesTest() : dispatcher(&config), world(&dispatcher, &broadphase, &config), rng(GetParam()) {}
  ~RayShapesTest() override {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  btScalar Uniform(btScalar lo, btScalar hi) { return rng.Range(lo, hi); }
  btVector3 Point(btScalar extent) {
    return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)};
  }
  btTransform Pose(btScalar extent) {
    btQuaternion q(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    return btTransform(q.normalized(), Point(extent));
  }

  // A sphere, a capsule along X, Y or Z, or a box with the margin the engine gives boxes,
  // sometimes with Bullet's local scaling on top.
  btCollisionShape* Primitive() {
    std::unique_ptr<btCollisionShape> s;
    int kind = rng.Range(0, 5);
    btScalar r = Uniform(0.1f, 1.5f), straight = Uniform(0, 2);
    if (kind == 0) s = std::make_unique<btSphereShape>(r);
    if (kind == 1) s = std::make_unique<btCapsuleShapeX>(r, straight);
    if (kind == 2) s = std::make_unique<btCapsuleShape>(r, straight);
    if (kind == 3) s = std::make_unique<btCapsuleShapeZ>(r, straight);
    if (kind == 4) {
      btVector3 half(Uniform(0.05f, 2), Uniform(0.05f, 2), Uniform(0.05f, 2));
      auto box = std::make_unique<btBoxShape>(half);
      box->setMargin(std::min(btScalar(0.04), 0.2f * half.minAxis()));
      s = std::move(box);
    }
    if (Uniform(0, 1) < 0.3f) {
      btScalar k = Uniform(0.5f, 2);
      s->setLocalScaling(kind == 4 ? btVector3(Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2))
                                   : btVector3(k, k, k));
    }
    shapes.push_back(std::move(s));
    return shapes.back().get();
  }

  void Place(btCollisionShape* shape, const btTransform& pose) {
    objects.push_back(std::make_unique<btCollisionObject>());
    objects.back()->setCollisionShape(shape);
    objects.back()->setWorldTransform(pose);
    world.addCollisionObject(objects.back().get());
  }

  // A few primitives and a compound of primitives with offset, turned parts.
  void Furnish() {
    for (int i = 0; i < 3; ++i) Place(Primitive(), Pose(4));
    auto compound = std::make_unique<btCompoundShape>(true);
    for (int i = 0; i < 3; ++i) compound->addChildShape(Pose(1.5f), Primitive());
    btCompoundShape* c = compound.get();
    shapes.push_back(std::move(compound));
    Place(c, Pose(4));
    world.updateAabbs();
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btCollisionWorld world;
  Random rng;  // the engine's own: the standard distributions differ between libraries
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

TEST_P(RayShapesTest, HitsTheSurfacesBulletDescribes) {
  Furnish();
  std::vector<Part> parts = PartsOf(objects);
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    // Rays aimed near a shape's centre from outside, and (every fifth) from inside it.
    btVector3 target = objects[i % objects.size()]->getWorldTransform().getOrigin() + Point(1.5f);
    bool fromInside = i % 5 == 0;
    btVector3 from = fromInside ? target : target + Point(8);
    btVector3 to = fromInside ? from + Point(6) : from + (target - from).normalized() * Uniform(0.5f, 15);
    Expected expected = March(parts, from, to);
    Nearest bullet, ours;
    world.rayTest(from, to, bullet);
    RayTest(world, from, to, ours);
    btScalar length = (to - from).length();
    std::string ray = "ray " + std::to_string(i);
    ASSERT_EQ(expected.part != nullptr, ours.hasHit()) << ray;
    if (!expected.part) continue;
    ++hits;
    EXPECT_EQ(expected.part->object, ours.m_collisionObject) << ray;
    EXPECT_EQ(expected.part->index, ours.part) << ray;
    EXPECT_NEAR(expected.distance, ours.m_closestHitFraction * length, 1e-4f) << ray;
    EXPECT_LT((expected.normal - ours.normal).length(), 1e-3f) << ray;
    // Bullet's iterative cast stops up to a few centimetres short of a curved surface, never past it.
    if (bullet.m_collisionObject == ours.m_collisionObject && bullet.part == ours.part) {
      EXPECT_LE(bullet.m_closestHitFraction * length, ours.m_closestHitFraction * length + 1e-4f) << ray;
    }
  }
  // The table is only worth something if it holds both hits and misses.
  EXPECT_GT(hits, 30);
  EXPECT_LT(hits, 270);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RayShapesTest, ::testing::Range(1, 21));

}  // namespace
}  // namespace sg::test
