// 200 boxes dropped onto a floor settle while 100 rays look down on them every step: once
// through the engine's components (World, RigidBody, BoxCollider, PhysicsWorld::Raycast) and
// once written directly against Bullet with the same settings. BM_Paired runs both in turns and
// reports the cost of a step of each and their ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

using namespace sg;

constexpr int kBoxes = 200;
constexpr int kRays = 100;
// The scenes start their timers after construction, so a measured run is these 150 steps of 0.02 s
// and nothing else.
constexpr int kSteps = 150;  // three seconds: falling, landing, settling, some falling asleep
constexpr float kStep = 0.02f;
constexpr float kFriction = 0.6f;
constexpr float kSleepSpeed = 0.1f;

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

// A 10 x 10 grid in two layers, each box a little higher and turned at random.
std::vector<Pose> BoxPoses() {
  // The fixed seed gives the same poses in every run of the program, so timings from different
  // runs describe the same pile.
  Random random(7);
  std::vector<Pose> poses;
  // i % 10 picks the column, i / 10 % 10 the row and i / 100 the layer. Box 137 gets x = 7 * 1.3 -
  // 6 = 3.1, z = 3 * 1.3 - 6 = -2.1 and a height between 2.6 and 3.1.
  for (int i = 0; i < kBoxes; ++i) {
    Vector3 p{(i % 10) * 1.3f - 6.0f, 1.0f + (i / 100) * 1.6f + random.Range(0.0f, 0.5f),
              ((i / 10) % 10) * 1.3f - 6.0f};
    poses.push_back({p, Euler(random.Range(-20.0f, 20.0f), random.Range(0.0f, 90.0f), random.Range(-20.0f, 20.0f))});
  }
  return poses;
}

std::vector<Vector3> RayOrigins() {
  Random random(11);
  std::vector<Vector3> origins;
  // The rays use the boxes' 1.3 spacing, shifted by up to half a unit. They start at height 10,
  // above the highest box centre at 3.1, and being 20 long they reach past the floor's top at 0,
  // so a ray that misses the boxes still meets the floor.
  for (int i = 0; i < kRays; ++i)
    origins.push_back({(i % 10) * 1.3f - 6.0f + random.Range(-0.5f, 0.5f), 10.0f,
                       (i / 10) * 1.3f - 6.0f + random.Range(-0.5f, 0.5f)});
  return origins;
}

// Both scenes read these two lists, filled once before main, so their starting poses and rays are
// identical and generating them is never timed.
const std::vector<Pose> boxPoses = BoxPoses();
const std::vector<Vector3> rayOrigins = RayOrigins();

// --- Through the engine --------------------------------------------------------------------

class RayCaster : public Behaviour {
 public:
  float sum = 0;
  void FixedUpdate() override {
    PhysicsWorld& physics = GetWorld().System<PhysicsWorld>();
    RaycastHit hit;
    for (const Vector3& o : rayOrigins)
      if (physics.Raycast(o, Vec3::down, 20.0f, LayerMask{}, &hit)) sum += hit.distance;
  }
};
SG_COMPONENT(RayCaster, Behaviour) {}

// Mass, friction, box size and sleep speeds are left at the components' defaults here. The
// comparison is fair only while those defaults equal the numbers BulletScene sets by hand, so a
// change to either side needs the other checked.
struct EngineScene {
  World world;
  RayCaster* caster;
  std::vector<RigidBody*> boxes;

  EngineScene() {
    SceneObject& floor = world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    // This is the full size, while Bullet's box shape below takes half extents: 50 x 1 x 50 here
    // is 25, 0.5, 25 there. Centred at -0.5, both floors have their top at height 0.
    floor.AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    for (const Pose& p : boxPoses) {
      SceneObject& o = world.CreateObject("Box");
      o.GetTransform().SetPosition(p.position);
      o.GetTransform().SetRotation(p.rotation);
      o.AddComponent<BoxCollider>();
      boxes.push_back(o.AddComponent<RigidBody>());
    }
    caster = world.CreateObject("Caster").AddComponent<RayCaster>();
  }
  void Step() { world.Step(kStep); }
  float MeanHeight() const {
    float sum = 0;
    for (const RigidBody* b : boxes) sum += b->GetTransform().Position().y;
    return sum / kBoxes;
  }
};

// --- Directly on Bullet --------------------------------------------------------------------

struct BulletScene {
  // Declaration order matters: the dispatcher takes the configuration's address, and the world
  // takes the addresses of all four objects above it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  btBoxShape floorShape{btVector3(25, 0.5f, 25)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btRigidBody> floor;
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  float sum = 0;

  BulletScene() {
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Mass 0 makes a body static in Bullet. With no motion state, the body starts from
    // m_startWorldTransform.
    btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape);
    floorInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
    floorInfo.m_friction = kFriction;
    floor = std::make_unique<btRigidBody>(floorInfo);
    dynamics.addRigidBody(floor.get());
    btVector3 inertia;
    // All boxes share one shape and mass, so the inertia is computed once; a unit cube of mass 1
    // gives 1/6 about each axis.
    boxShape.calculateLocalInertia(1, inertia);
    for (const Pose& p : boxPoses) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                                               btVector3(p.position.x, p.position.y, p.position.z));
      info.m_friction = kFriction;
      info.m_linearSleepingThreshold = kSleepSpeed;
      info.m_angularSleepingThreshold = kSleepSpeed;
      boxes.push_back(std::make_unique<btRigidBody>(info));
      dynamics.addRigidBody(boxes.back().get());
    }
  }
  ~BulletScene() {
    // The world does not own its bodies, and the members holding them are destroyed before it.
    // Unregistering them first keeps the world's destructor from walking freed bodies.
    for (auto& b : boxes) dynamics.removeRigidBody(b.get());
    dynamics.removeRigidBody(floor.get());
  }
  void Step() {
    // Zero substeps makes Bullet advance by exactly one step of kStep, without accumulating time
    // or interpolating.
    dynamics.stepSimulation(kStep, 0, kStep);
    for (const Vector3& o : rayOrigins) {
      btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 20.0f, o.z);
      btCollisionWorld::ClosestRayResultCallback hit(from, to);
      dynamics.rayTest(from, to, hit);
      // The fraction runs from 0 to 1 along the ray, so 0.5 means a distance of 10, the same unit
      // RayCaster adds up.
      if (hit.hasHit()) sum += hit.m_closestHitFraction * 20.0f;
    }
  }
  float MeanHeight() const {
    float total = 0;
    for (const auto& b : boxes) total += b->getWorldTransform().getOrigin().y();
    return total / kBoxes;
  }
};

// --- Benchmarks ----------------------------------------------------------------------------

template <class Scene>
void Settle(benchmark::State& state) {
  float height = 0;
  for (auto _ : state) {
    // Each iteration needs a fresh scene, since the boxes of a finished run have already settled.
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) scene->Step();
    state.PauseTiming();
    height = scene->MeanHeight();
    // Destroyed while the clock is stopped; left to the end of the scope, the teardown would be
    // timed.
    scene.reset();
    state.ResumeTiming();
  }
  // Rate and invert together give seconds per step: 150 steps in 0.3 s is 500 per second, reported
  // as 0.002.
  state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["mean_height"] = height;
}
BENCHMARK_TEMPLATE(Settle, EngineScene)->Name("BM_Engine")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Settle, BulletScene)->Name("BM_Bullet")->Unit(benchmark::kMillisecond);

// Only the stepping is measured: the scene is built before the clock starts and destroyed after
// the elapsed time is taken.
template <class Scene>
double TimeRun() {
  auto scene = std::make_unique<Scene>();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) scene->Step();
  std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return spent.count();
}

// Both versions in turns, so that both see the same machine.
void Paired(benchmark::State& state) {
  double engine = 0, bullet = 0;
  bool engineFirst = true;
  for (auto _ : state) {
    if (engineFirst) {
      engine += TimeRun<EngineScene>();
      bullet += TimeRun<BulletScene>();
    } else {
      bullet += TimeRun<BulletScene>();
      engine += TimeRun<EngineScene>();
    }
    // Swapping the order each iteration spreads any advantage of running first or second over both
    // versions.
    engineFirst = !engineFirst;
  }
  double steps = static_cast<double>(state.iterations()) * kSteps;
  state.counters["engine_us_per_step"] = engine / steps * 1e6;
  state.counters["bullet_us_per_step"] = bullet / steps * 1e6;
  // Totals over equal step counts, so the steps cancel; above 1 the engine is the slower one.
  state.counters["ratio"] = engine / bullet;
}
// The benchmark's own time column also includes building and destroying both scenes; the counters
// do not.
BENCHMARK(Paired)->Name("BM_Paired")->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
