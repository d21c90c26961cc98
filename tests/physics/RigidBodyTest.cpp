/*
 * Checks the behaviour of rigid bodies and their colliders by building small scenes, advancing
 * them in fixed steps and comparing positions and velocities with values worked out by hand. Most
 * tests follow one path: furnish the fixture's world, set the body up, call Steps, then read the
 * result back. Cases looped over inside one test share that world, so they are set apart along x
 * or z to keep them from touching. Forces that must arrive during a physics step come from a small
 * behaviour whose FixedUpdate applies them. Other tests run a control next to the tested body, or
 * a second world, and demand exact equality.
 */
#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

namespace sg::test {
namespace {

// The hand-computed results use this length while Steps takes the world's own fixed delta time, so
// the two must be equal or the expected values drift off.
constexpr float kStep = 0.02f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using RigidBodyTest = PhysicsTest;

// WithParamInterface supplies GetParam without bringing in a second test base class, which
// PhysicsTest already provides.
class FallingBodyTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// Each step: gravity, then the position moves by the new velocity, then drag scales it:
// v' = (v + g dt) * clamp(1 - drag dt, 0, 1), y' = y + (v + g dt) dt.
TEST_P(FallingBodyTest, FollowsGravityThenDragStepByStep) {
  float drag = GetParam();
  RigidBody& body = Ball("Ball", {0, 100, 0});
  body.SetDrag(drag);
  // A drag of 6.5 keeps 1 - 0.13 = 0.87 of the speed each step; 60 gives 1 - 1.2 = -0.2, which the
  // clamp turns into 0.
  float keep = Clamp01(1 - drag * kStep);
  float v = 0, y = 100;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    float moved = v + PhysicsWorld::gravity.y * kStep;
    // The position uses the speed before drag. With a drag of 60 the stored velocity is 0 after
    // each step, yet the ball still sinks by g dt² per step, and using v here would miss that.
    y += moved * kStep;
    v = moved * keep;
    ASSERT_NEAR(body.Velocity().y, v, 1e-4f) << "step " << i;
    ASSERT_NEAR(Position(body).y, y, 1e-3f) << "step " << i;
  }
}

// 6.5 is the hero's ground drag; 60 would reverse the velocity and is clamped to a stop.
INSTANTIATE_TEST_SUITE_P(Drags, FallingBodyTest, ::testing::Values(0.0f, 0.5f, 6.5f, 60.0f));

// Pushes a weightless body of mass 2 once, from a physics-step hook.
class Pusher : public Behaviour {
 public:
  Vector3 push{1, 0, 0};
  ForceMode mode = ForceMode::Force;
  bool torque = false;
  // Number of FixedUpdate calls that still push. With 1, the first call pushes and leaves 0, and
  // later calls return early while counting further below zero.
  int steps = 1;
  Vector3 velocityRightAfter{0, 0, 0};
  void FixedUpdate() override {
    if (steps-- <= 0) return;
    auto* rb = GetComponent<RigidBody>();
    if (torque)
      rb->AddTorque(push, mode);
    else
      rb->AddForce(push, mode);
    // Read inside the same hook, before the step has integrated anything, so it shows whether the
    // push changed the velocity at once. Calls that return early leave the last reading in place.
    velocityRightAfter = rb->Velocity();
  }
};
SG_COMPONENT(Pusher, Behaviour) {}

// Gives each mode the same push of 1 on a mass of 2. Force yields 1 / 2 * 0.02 = 0.01 m/s,
// Acceleration drops the mass for 0.02, Impulse drops the time for 0.5, and VelocityChange drops
// both for 1.
TEST_F(RigidBodyTest, ForceModesActInTheNextStep) {
  struct Case {
    ForceMode mode;
    float expected;  // speed after one step of 0.02 s, mass 2, push 1
  };
  float z = 0;
  for (Case c : {Case{ForceMode::Force, 0.5f * kStep}, Case{ForceMode::Acceleration, kStep},
                 Case{ForceMode::Impulse, 0.5f}, Case{ForceMode::VelocityChange, 1.0f}}) {
    RigidBody& body = Ball("Ball", {0, 0, z += 5});
    body.SetMass(2);
    body.SetUseGravity(false);
    auto& pusher = With<Pusher>(body.Owner());
    pusher.mode = c.mode;
    Steps(1);
    // The push must still be pending here: the velocity seen right after AddForce is zero, and the
    // change shows up once the step is done.
    EXPECT_EQ(pusher.velocityRightAfter, Vec3::zero) << static_cast<int>(c.mode);
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-6f) << static_cast<int>(c.mode);
    Steps(1);  // applied once only
    EXPECT_NEAR(body.Velocity().x, c.expected, 1e-6f) << static_cast<int>(c.mode);
    world.Destroy(&body.Owner());
  }
}

TEST_F(RigidBodyTest, VelocityChangeIsMassFreeAndPerStep) {
  // The hero's motor: 0.7 m/s each step against a drag of 6.5 settles where the two balance.
  RigidBody& body = Ball("Hero", {0, 0, 0});
  // A large mass makes a mode that divides by it stand out: the push would shrink from 0.7 to 0.01
  // m/s per step.
  body.SetMass(70);
  body.SetUseGravity(false);
  body.SetDrag(6.5f);
  auto& pusher = With<Pusher>(body.Owner());
  pusher.push = {0.7f, 0, 0};
  pusher.mode = ForceMode::VelocityChange;
  // More than the 300 steps run below, so the push never stops before the speed has settled.
  pusher.steps = 1000;
  Steps(300);
  float keep = 1 - 6.5f * kStep;
  // At balance v = (v + 0.7) * keep, so v = 0.7 * 0.87 / 0.13, about 4.68 m/s. The velocity is
  // read after drag, hence the extra factor keep in the numerator. What is left of the start
  // shrinks by 0.87 per step and is negligible after 300.
  EXPECT_NEAR(body.Velocity().x, 0.7f * keep / (1 - keep), 1e-3f);
}

TEST_F(RigidBodyTest, KinematicBodyIgnoresForcesAndPushesOthers) {
  Floor();
  RigidBody& crate = Ball("Crate", {0, 0.5f, 0});
  crate.SetFreezeRotation(true);
  // The plow is 1 m high and centred at 0.6, so its underside clears the floor by 0.1 m and it
  // meets the ball near its middle.
  SceneObject& plow = Box("Plow", {-3, 0.6f, 0}).Owner();
  RigidBody& kinematic = With<RigidBody>(plow);
  kinematic.SetKinematic(true);
  kinematic.AddForce({0, 1000, 0}, ForceMode::VelocityChange);
  for (int i = 0; i < 100; ++i) {
    plow.GetTransform().Translate({2 * kStep, 0, 0}, Space::World);  // 2 m/s, by its transform
    Steps(1);
  }
  // 100 moves of 0.04 m take the plow from -3 to 1. Its front face is then at 1.5, so a ball of
  // radius 0.5 pushed ahead of it has its centre near 2 or beyond, which the bound of 1.9 below
  // allows for with a little overlap.
  EXPECT_NEAR(Position(kinematic).x, 1.0f, 1e-4f);
  EXPECT_NEAR(Position(kinematic).y, 0.6f, 1e-6f);  // no gravity, no force
  EXPECT_NEAR(kinematic.Velocity().x, 2.0f, 1e-3f);
  EXPECT_GT(Position(crate).x, 1.9f);  // pushed ahead of the plow
}

// Moved by its transform, a kinematic body pushes at the speed it is moved at, whatever the
// frame rate: a long frame's move made in one step must not throw what it meets.
TEST_F(RigidBodyTest, AKinematicBodyMovedByItsTransformPushesAtItsOwnSpeedAtAnyFrameRate) {
  // The frame lengths straddle the 0.02 s step: 1/60 s is shorter than one step, while 0.1 s spans
  // five. At 2 m/s a 0.1 s frame moves the plow 0.2 m, which squeezed into a single step would
  // look like 10 m/s.
  const struct {
    const char* label;
    float frame;
  } rates[] = {{"a step a frame", kStep},
               {"60 frames a second", 1 / 60.0f},
               {"10 frames a second", 0.1f},
               {"the longest frame", Time::maximumDeltaTime}};
  float z = 0;
  for (const auto& rate : rates) {
    // Crates and plows of earlier rates stay in the world, so each rate gets its own lane.
    z += 10;
    RigidBody& crate = Ball("Crate", {0, 0.5f, z});
    crate.SetFreezeRotation(true);
    crate.SetUseGravity(false);
    SceneObject& plow = Box("Plow", {-3, 0.5f, z}).Owner();
    With<RigidBody>(plow).SetKinematic(true);
    float fastest = 0;
    for (float t = 0; t < 3; t += rate.frame) {
      plow.GetTransform().Translate({2 * rate.frame, 0, 0}, Space::World);  // 2 m/s
      Frames(1, rate.frame);
      // The peak over the whole run is kept, because a brief kick at first contact could be gone
      // from the final velocity.
      fastest = std::max(fastest, Magnitude(crate.Velocity()));
    }
    EXPECT_GT(Position(crate).x, 1.5f) << rate.label << ": pushed ahead of the plow";
    EXPECT_LT(fastest, 3.0f) << rate.label;
  }
}

TEST_F(RigidBodyTest, FrozenRotationIgnoresTorqueAndContacts) {
  // The ledge spans x from -2 to 0 with its top at 1. A box dropped at x = 0 reaches from -0.5 to
  // 0.5, so its right half hangs over the edge and the contact tries to tip it.
  Box("Ledge", {-1, 0.5f, 0}, {2, 1, 2});  // supports only half of what lands on it
  auto drop = [&](const std::string& name, float z, bool frozen) -> RigidBody& {
    SceneObject& o = Box(name, {0, 1.6f, z}).Owner();
    auto& body = With<RigidBody>(o);
    // Freezing comes before the torque and the angular velocity, so both of those calls must be
    // without effect on the frozen box.
    body.SetFreezeRotation(frozen);
    body.AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    body.SetAngularVelocity({1, 2, 3});
    return body;
  };
  Box("Ledge2", {-1, 0.5f, 3}, {2, 1, 2});
  RigidBody& frozen = drop("Frozen", 0, true);
  // The control: the same drop with rotation left free must turn by more than 20 degrees, which
  // proves that the scene really does try to rotate what lands there.
  RigidBody& free = drop("Free", 3, false);
  Steps(60);
  // Compared exactly, since a frozen body must not pick up even a rounding error of rotation.
  EXPECT_EQ(frozen.GetTransform().Rotation(), QuatIdentity);
  EXPECT_EQ(frozen.AngularVelocity(), Vec3::zero);
  EXPECT_GT(Angle(free.GetTransform().Rotation(), QuatIdentity), 20.0f);
}

TEST_F(RigidBodyTest, WritingTheTransformTeleportsAndKeepsVelocity) {
  RigidBody& body = Ball("Ball", {0, 0, 0});
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  Steps(1);
  body.GetTransform().SetPosition({10, 5, 0});
  Steps(1);
  // The step starts from the written position and adds 1 m/s * 0.02 s, giving 10.02. The jump
  // itself must not count as motion; taken as such it would be nearly 500 m/s.
  EXPECT_NEAR(Position(body).x, 10 + kStep, 1e-5f);
  EXPECT_NEAR(Position(body).y, 5, 1e-6f);
  EXPECT_EQ(body.Velocity(), Vector3(1, 0, 0));
}

// The same call has two meanings. The kinematic body travels to the target during the step and
// reports the speed that takes, 0.1 / 0.02 = 5 m/s, while the dynamic body is simply put there and
// its velocity stays zero.
TEST_F(RigidBodyTest, MovePositionCarriesKinematicBodiesAndPlacesDynamicOnes) {
  SceneObject& k = Box("Kinematic", {0, 0, 0}).Owner();
  RigidBody& kinematic = With<RigidBody>(k);
  kinematic.SetKinematic(true);
  RigidBody& dynamic = Ball("Dynamic", {0, 5, 0});
  dynamic.SetUseGravity(false);
  Steps(1);
  kinematic.MovePosition({0.1f, 0, 0});
  dynamic.MovePosition({3, 5, 0});
  EXPECT_EQ(Position(kinematic).x, 0);  // nothing moves before the step
  Steps(1);
  EXPECT_NEAR(Position(kinematic).x, 0.1f, 1e-6f);
  EXPECT_NEAR(kinematic.Velocity().x, 0.1f / kStep, 1e-3f);
  EXPECT_NEAR(Position(dynamic).x, 3, 1e-6f);
  EXPECT_EQ(dynamic.Velocity(), Vec3::zero);
}

TEST_F(RigidBodyTest, FrictionlessCapsuleSlidesWhereARoughOneStops) {
  Floor();
  auto capsule = [&](const std::string& name, float z, float friction) -> RigidBody& {
    SceneObject& o = Make(name, {0, 0, z});
    auto& shape = With<CapsuleCollider>(o);
    shape.SetRadius(0.3f);
    shape.SetHeight(1.8f);
    // Half the height puts the capsule's lowest point at the object's origin, so an object at y =
    // 0 stands exactly on the floor.
    shape.SetCenter({0, 0.9f, 0});
    shape.SetFriction(friction);
    shape.SetBounciness(0);
    auto& body = With<RigidBody>(o);
    body.SetMass(70);
    // Keeps the capsules upright; friction at the foot would otherwise tip the rough one over
    // instead of just slowing it.
    body.SetFreezeRotation(true);
    body.SetVelocity({3, 0, 0});
    return body;
  };
  RigidBody& hero = capsule("Hero", 0, 0);
  RigidBody& rubber = capsule("Rubber", 5, 0.6f);
  // 50 steps are one second, so the frictionless capsule should cover its full 3 m.
  Steps(50);
  EXPECT_NEAR(hero.Velocity().x, 3, 0.01f);
  EXPECT_NEAR(Position(hero).x, 3, 0.05f);
  EXPECT_NEAR(Position(hero).y, 0, 0.05f);  // standing on the floor, capsule bottom at its feet
  EXPECT_LT(rubber.Velocity().x, 0.1f);     // 0.6 * 0.6 = 0.36 g stops 3 m/s in under a second
}

TEST_F(RigidBodyTest, GravityCanBeSwitchedOff) {
  RigidBody& body = Ball("Ball", {0, 10, 0});
  body.SetUseGravity(false);
  Steps(10);
  EXPECT_EQ(Position(body).y, 10);
  body.SetUseGravity(true);
  Steps(1);
  // Just one step's worth of gravity: the ten steps without it must not be made up for once it is
  // switched back on.
  EXPECT_NEAR(body.Velocity().y, PhysicsWorld::gravity.y * kStep, 1e-6f);
}

// Each bad call is made on one of two bodies launched alike. Afterwards the tested body must still
// move exactly like its untouched control, and an error must have been logged.
TEST_F(RigidBodyTest, BadValuesAreRefusedAndChangeNothing) {
  struct Case {
    // Serves both as the case's label and as text that the logged error must contain.
    const char* what;
    void (*act)(RigidBody&);
  };
  const Case cases[] = {
      {"velocity",
       [](RigidBody& b) {
         b.SetVelocity({kNaN, 0, 0});
       }},
      {"angular velocity",
       [](RigidBody& b) {
         b.SetAngularVelocity({0, kInf, 0});
       }},
      {"force",
       [](RigidBody& b) {
         b.AddForce({0, 0, kNaN});
       }},
      {"torque",
       [](RigidBody& b) {
         b.AddTorque({kInf, 0, 0}, ForceMode::Impulse);
       }},
      {"position",
       [](RigidBody& b) {
         b.MovePosition({kNaN, 0, 0});
       }},
      {"not finite",
       [](RigidBody& b) {
         b.GetTransform().SetPosition({0, kInf, 0});
       }},
      {"mass", [](RigidBody& b) { b.SetMass(-1); }},
      {"drag", [](RigidBody& b) { b.SetDrag(kNaN); }},
  };
  float z = 0;
  for (const Case& c : cases) {
    RigidBody& control = Ball("Control", {0, 10, z += 5});
    RigidBody& tested = Ball("Tested", {5, 10, z});
    for (RigidBody* b : {&control, &tested}) b->SetVelocity({1, 2, 3});
    Steps(2);
    // Cleared just before the bad call, so an earlier message cannot satisfy the check. The log is
    // read after the next steps, which also catches an error raised only while stepping.
    world.log.Clear();
    c.act(tested);
    Steps(3);
    EXPECT_TRUE(world.log.Contains(LogLevel::Error, c.what)) << c.what;
    // The pair is 5 m apart in x, where rounding differs, so x gets a tolerance while y and z must
    // match exactly.
    EXPECT_NEAR(Position(tested).x - 5, Position(control).x, 1e-5f) << c.what;
    EXPECT_EQ(Position(tested).y, Position(control).y) << c.what;
    EXPECT_EQ(Position(tested).z, Position(control).z) << c.what;
    EXPECT_EQ(tested.Velocity(), control.Velocity()) << c.what;
    // 1 is the mass of a body that never had one set, so a refused -1 leaves it there.
    EXPECT_EQ(tested.Mass(), 1) << c.what;
    world.Destroy(&control.Owner());
    world.Destroy(&tested.Owner());
  }
}

TEST_F(RigidBodyTest, CollidersJoinTheBodyOnTheirObjectOrTheNearestParent) {
  Floor();
  // The collider is enabled before the body exists on its object.
  SceneObject& crate = Make("Crate", {0, 3, 0});
  auto& own = With<BoxCollider>(crate);
  auto& body = With<RigidBody>(crate);
  SceneObject& handle = Make("Handle", {2, 2.5f, 0}, &crate.GetTransform());  // hangs below the box
  auto& child = With<SphereCollider>(handle);
  child.SetRadius(0.25f);
  // Attachment is checked before any step: adding the body must take over the collider already
  // enabled on its object as well as the one on the child.
  EXPECT_EQ(own.AttachedRigidBody(), &body);
  EXPECT_EQ(child.AttachedRigidBody(), &body);
  Steps(100);
  // It came to rest on the box and the handle, both moving with the body.
  EXPECT_LT(Position(body).y, 1.0f);
  // The handle reaches 0.75 m below the crate's centre and the box only 0.5 m, so a crate resting
  // on both has to lie tilted.
  EXPECT_GT(Angle(crate.GetTransform().Rotation(), QuatIdentity), 1.0f);
  Bounds b = child.WorldBounds();
  EXPECT_NEAR(b.Min().y, 0, 0.05f);
  EXPECT_NEAR(b.extents.x, 0.25f, 1e-4f);

  // Without an enabled body the colliders are static where they are.
  body.SetEnabled(false);
  // Disabling the body detaches its colliders at once, without waiting for a step.
  EXPECT_EQ(child.AttachedRigidBody(), nullptr);
  Vector3 before = Position(body);
  Steps(20);
  EXPECT_EQ(Position(body), before);
  RaycastHit hit;
  // The colliders must still be found by queries where they came to rest, now with no body in the
  // hit.
  ASSERT_TRUE(physics.Raycast(Position(child) + Vector3(0, 5, 0), Vec3::down, 10, {}, &hit));
  EXPECT_EQ(hit.collider, &child);
  EXPECT_EQ(hit.rigidBody, nullptr);
}

TEST_F(RigidBodyTest, ScaleAndCentreShapeTheCollider) {
  SceneObject& o = Make("Scaled", {0, 0, 0});
  o.GetTransform().SetLocalScale({2, 3, 1});
  auto& box = With<BoxCollider>(o);
  box.SetCenter({1, 1, 0});
  // Scale applies to the centre as well as the size: (1, 1) becomes (2, 3), and the half size 0.5
  // becomes 1 and 1.5.
  Bounds b = box.WorldBounds();
  EXPECT_NEAR(b.center.x, 2, 1e-5f);
  EXPECT_NEAR(b.center.y, 3, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.5f, 1e-5f);
  o.GetTransform().SetLocalScale({1, 1, 1});  // followed at the next step
  Steps(1);
  EXPECT_NEAR(box.WorldBounds().extents.y, 0.5f, 1e-5f);
}

TEST_F(RigidBodyTest, SameSceneGivesTheSameRunBitForBit) {
  // Poses are drawn from the world's own generator, so the scenes match only if both generators
  // start alike. Layers are 0.6 m apart for boxes 1 m high, so neighbours can overlap at the start
  // and the run is full of contacts.
  auto build = [](World& w) {
    SceneObject& floor = w.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    for (int i = 0; i < 30; ++i) {
      SceneObject& o = w.CreateObject("Box");
      o.GetTransform().SetPosition({w.random.Range(-2.0f, 2.0f), 1 + i * 0.6f, w.random.Range(-2.0f, 2.0f)});
      o.GetTransform().SetRotation(Euler(0, w.random.Range(0.0f, 90.0f), w.random.Range(0.0f, 30.0f)));
      o.AddComponent<BoxCollider>();
      o.AddComponent<RigidBody>();
    }
  };
  World other(WorldOptions{dir, {}, 1, false});
  build(world);
  build(other);
  for (int i = 0; i < 150; ++i) {
    // Stepping the worlds in turn would also expose state shared between them, since one run would
    // then disturb the other.
    world.Step(kStep);
    other.Step(kStep);
  }
  for (size_t i = 0; i < world.Objects().size(); ++i) {
    const Transform& a = world.Objects()[i]->GetTransform();
    const Transform& b = other.Objects()[i]->GetTransform();
    // Objects are paired by index, which relies on both worlds listing them in creation order.
    ASSERT_EQ(a.LocalPosition(), b.LocalPosition()) << i;
    ASSERT_EQ(a.LocalRotation(), b.LocalRotation()) << i;
  }
}

TEST_F(RigidBodyTest, SceneFilesSetEveryDesignerField) {
  Write("scenes/s.json", R"({"objects": [
    {"id": 1, "name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [40, 1, 40], "friction": 0}]},
    {"id": 2, "name": "Hero", "layer": 8, "transform": {"position": [0, 0, 0]},
     "components": [
       {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "direction": "Y",
        "friction": 0, "bounciness": 0},
       {"type": "RigidBody", "mass": 70, "drag": 0.5, "angularDrag": 0, "freezeRotation": true,
        "velocity": [2, 0, 0]}]},
    {"id": 3, "name": "Water", "transform": {"position": [30, 0, 0]},
     "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true}]},
    {"id": 4, "name": "Log", "transform": {"position": [0, 0, 9]},
     "components": [{"type": "CapsuleCollider", "direction": "Z", "height": 4},
                    {"type": "RigidBody", "isKinematic": true, "useGravity": false}]}
  ]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow((dir / "scenes/s.json").string(), &error)) << error;
  auto* hero = world.Find("Hero")->GetComponent<RigidBody>();
  // The loaded values are checked before the first step, because drag changes the velocity from
  // then on.
  EXPECT_EQ(hero->Mass(), 70);
  EXPECT_EQ(hero->Drag(), 0.5f);
  EXPECT_TRUE(hero->FreezeRotation());
  EXPECT_EQ(hero->Velocity(), Vector3(2, 0, 0));
  EXPECT_TRUE(world.Find("Water")->GetComponent<Collider>()->IsTrigger());
  auto* log = world.Find("Log")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(log->Direction(), CapsuleDirection::Z);
  EXPECT_NEAR(log->WorldBounds().extents.z, 2, 1e-5f);
  EXPECT_TRUE(world.Find("Log")->GetComponent<RigidBody>()->IsKinematic());
  Steps(1);
  // The step moves the hero by the undiminished 2 m/s, 0.04 m, and only then does drag cut the
  // speed to 2 * 0.99 = 1.98, the value read through the field below. Zero friction on floor and
  // capsule keeps contact from slowing it.
  EXPECT_NEAR(Position(*hero).x, 2 * kStep, 1e-5f);
  // What the simulator traces by name.
  const FieldInfo* velocity = hero->Type().FindField("velocity");
  ASSERT_NE(velocity, nullptr);
  EXPECT_NEAR(velocity->get(*hero).As<Vector3>().x, 2 * (1 - 0.5f * kStep), 1e-5f);
}

TEST_F(RigidBodyTest, SleepingBodiesWakeWhenTheirSupportGoes) {
  struct Case {
    const char* label;
    void (*act)(World&, BoxCollider& support);
    // Moved down by 2, the support's top is at -2 and the ball stops near -1.5, below -1. Shrunk
    // to 0.2 high around -0.5, its top is at -0.4 and the ball stops near 0.1, which is why that
    // case uses 0.5.
    float below;  // the ball ends lower than this
  };
  const Case cases[] = {
      {"support destroyed", [](World& w, BoxCollider& s) { w.Destroy(&s.Owner()); }, -1},
      {"support disabled", [](World&, BoxCollider& s) { s.SetEnabled(false); }, -1},
      {"support moved away",
       [](World&, BoxCollider& s) {
         s.GetTransform().Translate({0, -2, 0});
       },
       -1},
      {"support shrunk",
       [](World&, BoxCollider& s) {
         s.SetSize({2, 0.2f, 2});
       },
       0.5f},
  };
  float x = 0;
  for (const Case& c : cases) {
    BoxCollider& support = Box("Support", {x += 10, -0.5f, 0}, {2, 1, 2});
    RigidBody& ball = Ball("Ball", {x, 0.5f, 0});
    Steps(150);
    // The ball must really be asleep first; one still awake would fall anyway and prove nothing
    // about waking.
    ASSERT_TRUE(ball.IsSleeping()) << c.label;
    c.act(world, support);
    Steps(50);
    EXPECT_LT(Position(ball).y, c.below) << c.label;
  }
}

// The hero's ragdoll: bones below the hero carry a kinematic body and a trigger while the
// animation moves them, and become free solid bodies for a while.
TEST_F(RigidBodyTest, RagdollBonesSwitchBetweenFollowingAndFalling) {
  Floor();
  SceneObject& hero = Make("Hero", {0, 0, 0});
  auto& capsule = With<CapsuleCollider>(hero);
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0, 0.9f, 0});
  RigidBody& heroBody = With<RigidBody>(hero);
  heroBody.SetFreezeRotation(true);
  // The bone is a child of the hero but has a body of its own, so its collider belongs to that
  // nearer body and not to the hero's.
  SceneObject& bone = Make("root", {2, 1, 0}, &hero.GetTransform());
  auto& boneShape = With<BoxCollider>(bone);
  boneShape.SetSize({0.4f, 0.4f, 0.4f});
  boneShape.SetTrigger(true);
  RigidBody& boneBody = With<RigidBody>(bone);
  boneBody.SetKinematic(true);
  Steps(10);
  EXPECT_EQ(Position(boneBody), Vector3(2, 1, 0));  // held by the animation, not by gravity

  // Only the parent is written; the bone's shape must follow to z = 5 by the next step. The ray
  // also shows that a query with default options reports a trigger.
  hero.GetTransform().SetPosition({0, 0, 5});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({2, 3, 5}, Vec3::down, 5, {}, &hit));
  EXPECT_EQ(hit.collider, &boneShape);
  EXPECT_EQ(hit.rigidBody, &boneBody);

  boneBody.SetKinematic(false);
  boneShape.SetTrigger(false);
  boneBody.SetVelocity({1, -4, 0});
  Steps(1);
  // The velocity was set right after the switch from kinematic, so it must survive that change and
  // gain one step of gravity.
  EXPECT_NEAR(boneBody.Velocity().y, -4 + PhysicsWorld::gravity.y * 0.02f, 1e-4f);
  Steps(60);
  EXPECT_NEAR(Position(boneBody).y, 0.2f, 0.02f);  // lying on the floor
  EXPECT_NEAR(Position(heroBody).y, 0, 0.02f);     // the hero stood still meanwhile
  EXPECT_NEAR(Position(heroBody).z, 5, 1e-3f);
  Vector3 lying = Position(boneBody);

  boneBody.SetKinematic(true);
  boneShape.SetTrigger(true);
  Steps(5);
  // Turning kinematic again holds the bone where it fell instead of returning it to its earlier
  // place beside the hero.
  EXPECT_NEAR(Distance(Position(boneBody), lying), 0, 1e-5f);
  hero.GetTransform().Translate({0, 0, 3}, Space::World);
  Steps(1);
  // From its new resting place the bone follows the hero again, by the same 3 m.
  EXPECT_NEAR(Distance(Position(boneBody), lying + Vector3(0, 0, 3)), 0, 1e-4f);
  ASSERT_TRUE(physics.Raycast(Position(boneBody) + Vector3(0, 2, 0), Vec3::down, 5, {}, &hit));
  EXPECT_EQ(hit.collider, &boneShape);
}

TEST_F(RigidBodyTest, ABodyBornAtANonFinitePlaceWaitsUntilItIsFixed) {
  Floor();
  SceneObject& o = Make("Lost", {0, std::numeric_limits<float>::quiet_NaN(), 0});
  With<SphereCollider>(o);
  RigidBody& body = With<RigidBody>(o);
  Steps(3);
  // Three steps with the bad position still give one message per component, not one per step.
  EXPECT_EQ(world.log.Count(LogLevel::Error), 2);  // the collider and the body, once each
  o.GetTransform().SetPosition({0, 3, 0});
  Steps(100);
  // A finite position is enough to bring both into the simulation: the ball falls from 3 and rests
  // at its radius of 0.5, without a further error.
  EXPECT_NEAR(Position(body).y, 0.5f, 0.02f);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace sg::test
