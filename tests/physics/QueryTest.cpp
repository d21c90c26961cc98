/*
 * Runs ray, line, sphere and capsule casts and sphere overlaps against one small scene that the
 * fixture's constructor builds afresh for each test. The expected names and distances are worked
 * out by hand from that scene, so moving or resizing an object there means reworking the case
 * tables. Tests that move nothing query without a step, and so rely on colliders being found as
 * soon as they are added. The two tests that drop a ball step the world and compare queries or the
 * resting height with the simulation.
 */
#include <limits>

#include "PhysicsFixture.h"

namespace sg::test {
namespace {

// Every layer bit is set, so the mask filters nothing out.
constexpr uint32_t kAll = 0xffffffffu;

// Floor (top at 0), a crate on layer 8 (y 0.5 to 1.5), a trigger cloud on layer 9 (y 2.5 to
// 3.5), a ball, a hero's capsule on a rigid body, and a one-sided mesh quad at y 5.
class QueryTest : public PhysicsTest {
 protected:
  QueryTest() {
    Floor();
    Box("Crate", {0, 1, 0}).Owner().SetLayer(8);
    BoxCollider& cloud = Box("Cloud", {0, 3, 0});
    cloud.SetTrigger(true);
    cloud.Owner().SetLayer(9);
    // The tables count on a default radius of 0.5, which puts the ball's top at y 1.5.
    With<SphereCollider>(Make("Ball", {5, 1, 0}));
    SceneObject& hero = Make("Hero", {10, 0, 0});
    auto& capsule = With<CapsuleCollider>(hero);
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    // Half the height, so the capsule runs from y 0 to 1.8 and the object's origin is at its feet.
    capsule.SetCenter({0, 0.9f, 0});
    heroBody = &With<RigidBody>(hero);
    // Kinematic, so gravity leaves the hero in place in the tests that step the world.
    heroBody->SetKinematic(true);
    auto quad = std::make_shared<Mesh>();
    quad->name = "quad";
    quad->vertices = {{20, 5, -1}, {20, 5, 1}, {22, 5, 1}, {22, 5, -1}};
    quad->triangles = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from above
    With<MeshCollider>(Make("Quad", {0, 0, 0})).SetMesh(quad);
  }
  // A miss leaves a fresh record without an object and gives "", the same value the tables use for
  // no hit.
  static std::string NameOf(const RaycastHit& h) { return h.object ? h.object->name : ""; }
  RigidBody* heroBody = nullptr;
};

TEST_F(QueryTest, RaycastsHonourMasksTriggersAndOrigins) {
  struct Case {
    const char* label;
    Vector3 origin, direction;
    float maxDistance;
    uint32_t mask;
    const char* expected;  // "" for no hit
    float distance;
  };
  const float inf = PhysicsWorld::kInfinity;
  // Distances run from the origin to the surface. Downward from y 10 the cloud's top at 3.5 gives
  // 6.5, the crate's top at 1.5 gives 8.5 and the floor 10. A ray from x 8 meets the hero's
  // capsule at 10 - 0.3 = 9.7, hence 1.7. A shape that contains the origin is passed over, so the
  // ray from the crate's centre at y 1 reports the floor 1 m below.
  const Case cases[] = {
      {"triggers are hit", {0, 10, 0}, {0, -1, 0}, inf, kAll, "Cloud", 6.5f},
      {"the mask skips the trigger's layer", {0, 10, 0}, {0, -1, 0}, inf, ~(1u << 9), "Crate", 8.5f},
      {"only the default layer", {0, 10, 0}, {0, -1, 0}, inf, 1u, "Floor", 10},
      {"too short", {0, 10, 0}, {0, -1, 0}, 5, kAll, "", 0},
      {"origin inside the crate", {0, 1, 0}, {0, -1, 0}, inf, kAll, "Floor", 1},
      {"origin inside the trigger", {0, 3, 0}, {0, -1, 0}, inf, kAll, "Crate", 1.5f},
      {"sideways", {-5, 1, 0}, {1, 0, 0}, inf, kAll, "Crate", 4.5f},
      {"direction of any length", {0, 10, 0}, {0, -5, 0}, inf, kAll, "Cloud", 6.5f},
      {"the hero's ground ray starts inside its capsule", {10, 0.1f, 0}, {0, -1, 0}, 0.5f, kAll, "Floor", 0.1f},
      {"a rigid body's capsule", {8, 1, 0}, {1, 0, 0}, inf, kAll, "Hero", 1.7f},
      {"a mesh from its front", {21, 10, 0}, {0, -1, 0}, inf, kAll, "Quad", 5},
      {"a mesh from behind", {21, 4, 0}, {0, 1, 0}, 10, kAll, "", 0},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a miss cannot show the object of the case before.
    RaycastHit hit;
    bool found = physics.Raycast(c.origin, c.direction, c.maxDistance, LayerMask{c.mask}, &hit);
    EXPECT_EQ(found, *c.expected != 0) << c.label;
    EXPECT_EQ(NameOf(hit), c.expected) << c.label;
    if (found) {
      // Bullet casts rays against round shapes to about a millimetre.
      EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.label;
      // The direction is normalized here because one row passes a vector of length 5 and still
      // expects metres.
      EXPECT_NEAR(Distance(hit.point, c.origin + Normalized(c.direction) * c.distance), 0, 2e-3f) << c.label;
      EXPECT_EQ(hit.collider, hit.object->GetComponent<Collider>()) << c.label;
    }
  }
}

TEST_F(QueryTest, HitsCarryNormalAndRigidBody) {
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({8, 1, 0}, {1, 0, 0}, 5, {}, &hit));
  EXPECT_EQ(hit.rigidBody, heroBody);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, LayerMask{1u}, &hit));
  // The record still held the hero's body from the first cast, so this also shows that hitting a
  // static collider resets the field to null.
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}));  // no record asked for
}

TEST_F(QueryTest, LinecastsStopAtTheirEnd) {
  RaycastHit hit;
  // The segment ends at y 4, half a metre above the cloud.
  EXPECT_FALSE(physics.Linecast({0, 10, 0}, {0, 4, 0}));
  ASSERT_TRUE(physics.Linecast({0, 10, 0}, {0, 0, 0}, {}, &hit));
  EXPECT_EQ(NameOf(hit), "Cloud");
  ASSERT_TRUE(physics.Linecast({0, 10, 0}, {0, 0, 0}, LayerMask{1u << 8}, &hit));
  EXPECT_EQ(NameOf(hit), "Crate");
  EXPECT_FALSE(physics.Linecast({0, 1, 0}, {0, 1, 0}));  // no length, no hit
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
  std::vector<RaycastHit> hits = physics.RaycastAll({0, 10, 0}, {0, -1, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(NameOf(hits[0]), "Cloud");
  EXPECT_EQ(NameOf(hits[1]), "Crate");
  EXPECT_EQ(NameOf(hits[2]), "Floor");
  EXPECT_NEAR(hits[1].distance, 8.5f, 1e-4f);
  // Nine metres from y 10 reach down to y 1, short of the floor, and the mask drops the crate, so
  // the cloud alone is left.
  hits = physics.RaycastAll({0, 10, 0}, {0, -1, 0}, 9, LayerMask{~(1u << 8)});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(NameOf(hits[0]), "Cloud");
}

TEST_F(QueryTest, SweepsIgnoreWhatTheyStartIn) {
  struct Case {
    const char* label;
    bool capsule;
    Vector3 a, b;  // sphere centre, or the capsule's two end points
    float radius;
    Vector3 direction;
    float maxDistance;
    uint32_t mask;
    const char* expected;
    float distance;
  };
  const float inf = PhysicsWorld::kInfinity;
  // The distance is how far the shape travels before touching, not how far away the surface is. A
  // 0.5 sphere from y 10 meets the ball's top at 1.5 with its centre at 2, after 8 m. The capsule
  // lying in the crate at y 1 rises until its upper side, 0.2 above the segment, reaches the
  // cloud's underside at 2.5: 2.5 - 0.2 - 1 = 1.3.
  const Case cases[] = {
      {"sphere onto a sphere", false, {5, 10, 0}, {}, 0.5f, {0, -1, 0}, inf, kAll, "Ball", 8},
      {"sphere through a masked trigger", false, {0, 10, 0}, {}, 0.2f, {0, -1, 0}, inf, ~(1u << 9), "Crate", 8.3f},
      {"sphere starting in the crate", false, {0, 1.2f, 0}, {}, 0.5f, {0, -1, 0}, inf, kAll, "Floor", 0.7f},
      {"sphere too short", false, {5, 10, 0}, {}, 0.5f, {0, -1, 0}, 7, kAll, "", 0},
      {"flat capsule onto the trigger", true, {-1, 10, 0}, {1, 10, 0}, 0.25f, {0, -1, 0}, inf, kAll, "Cloud", 6.25f},
      {"upright capsule onto a sphere", true, {5, 8, 0}, {5, 9, 0}, 0.5f, {0, -1, 0}, inf, kAll, "Ball", 6},
      // The climbing probe: a segment across the hero at hand height, swept upward.
      {"capsule starting in the crate", true, {-1, 1, 0}, {1, 1, 0}, 0.2f, {0, 1, 0}, 3, kAll, "Cloud", 1.3f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool found = c.capsule
                     ? physics.CapsuleCast(c.a, c.b, c.radius, c.direction, c.maxDistance, LayerMask{c.mask}, &hit)
                     : physics.SphereCast(c.a, c.radius, c.direction, c.maxDistance, LayerMask{c.mask}, &hit);
    EXPECT_EQ(found, *c.expected != 0) << c.label;
    EXPECT_EQ(NameOf(hit), c.expected) << c.label;
    if (found) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.label;
    }
  }
  RaycastHit hit;
  ASSERT_TRUE(physics.SphereCast({5, 10, 0}, 0.5f, {0, -1, 0}, 20, {}, &hit));
  // The point is the contact on the ball's top, not the swept sphere's centre, which stops at y 2.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereListsWhatItTouches) {
  auto names = [&](const Vector3& c, float r, uint32_t mask) {
    std::vector<std::string> out;
    for (Collider* col : physics.OverlapSphere(c, r, LayerMask{mask})) out.push_back(col->Name());
    return out;
  };
  using Names = std::vector<std::string>;
  // Around y 2 a radius of 0.6 spans 1.4 to 2.6 and reaches the crate's top and the cloud's
  // underside; 0.4 spans 1.6 to 2.4 and touches neither. The comparison depends on order, and the
  // expected lists follow the order in which the scene was built.
  EXPECT_EQ(names({0, 2, 0}, 0.6f, kAll), (Names{"Crate", "Cloud"}));
  EXPECT_EQ(names({0, 2, 0}, 0.6f, ~(1u << 9)), (Names{"Crate"}));
  EXPECT_EQ(names({0, 2, 0}, 0.4f, kAll), Names{});
  EXPECT_EQ(names({10, 0.5f, 0}, 0.6f, kAll), (Names{"Floor", "Hero"}));
}

TEST_F(QueryTest, QueriesSeeBodiesWhereTheLastStepLeftThem) {
  RigidBody& ball = Ball("Falling", {30, 5, 0});
  RaycastHit hit;
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    ASSERT_TRUE(physics.Raycast(Position(ball) + Vector3(0, 3, 0), {0, -1, 0}, 10, {}, &hit));
    EXPECT_EQ(NameOf(hit), "Falling");
    // The ray starts 3 m above the ball's transform and the radius is 0.5. If the collision shape
    // lagged behind the transform, the distance would drift away from 2.5 as the ball speeds up.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f) << i;
  }
}

TEST_F(QueryTest, BodiesRestOnAMesh) {
  RigidBody& ball = Ball("Dropped", {21, 7, 0});
  Steps(100);
  // The quad lies at y 5 and the ball's radius is 0.5.
  EXPECT_NEAR(Position(ball).y, 5.5f, 0.02f);
}

TEST_F(QueryTest, BadQueriesAreRefusedWithAnError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(physics.Raycast({nan, 0, 0}, {0, -1, 0}));
  EXPECT_FALSE(physics.SphereCast({0, 10, 0}, -1, {0, -1, 0}));
  EXPECT_FALSE(physics.CapsuleCast({0, 10, 0}, {0, 11, 0}, 0.5f, {0, nan, 0}));
  EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, nan).empty());
  // One error for each of the four calls above, which also means that building the scene logged
  // none.
  EXPECT_EQ(world.log.Count(LogLevel::Error), 4);
  EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, 0, 0}));  // no direction: nothing to hit, no error
  EXPECT_EQ(world.log.Count(LogLevel::Error), 4);
}

}  // namespace
}  // namespace sg::test
