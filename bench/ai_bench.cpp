// Enemy frames and navigation bakes.
//
//   Frame/N/patrol    one whole frame of N agents, each with two distance triggers and a sight
//                     test toward the player per frame, standing or patrolling; the per_agent
//                     counter is frame time / N
//   Tick/N            the same agents without navigation agents: the agent tick alone
//   PatrolFrame/N     one whole frame of N patrolling agents built of the game's own states and
//                     triggers (PatrolState, two distance triggers, a no-sight trigger)
//   Mix/N             the agent tick with the triggers an enemy of the levels carries: two
//                     distance triggers, line of sight, hearing and on screen. The player stands
//                     in a hut with the camera, so every sight line and camera ray is cast and
//                     blocked, and its footsteps are too faint to hear: every trigger does its
//                     whole test each frame and none fires
//   BakeSandbox       the navigation mesh of a sandbox level (100 x 100 m, blocks, ramps, links)
//   BakeSandboxScene  the navigation mesh of content/scenes/sandbox.json
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "ai/core/AIBehaviors.h"
#include "ai/states/PatrolState.h"
#include "ai/triggers/AudioTrigger.h"
#include "ai/triggers/DistanceTrigger.h"
#include "ai/triggers/InPlayerViewTrigger.h"
#include "ai/triggers/LineOfSightTrigger.h"
#include "ai/triggers/NoPlayerInSightTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshSettings.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/OffMeshLink.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace sg {
namespace {

// Fires when any target is nearer than `limit`, the way a distance trigger asks.
class NearTrigger : public BaseTrigger {
 public:
  float limit = 1;
  bool Evaluate(AIBehaviors& fsm) override {
    for (const Ref<Transform>& t : objectFinder->GetTransforms())
      if (t && SqrMagnitude(t->Position() - fsm.thisPos) < limit * limit) return true;
    return false;
  }
};
SG_COMPONENT(NearTrigger, BaseTrigger) {}

// Looks for the player every frame and, when patrolling, walks back and forth between two points.
class WatchState : public BaseState {
 public:
  Vector3 from{0, 0, 0}, to{0, 0, 0};
  bool patrol = false;
  bool looks = true;
  int sightings = 0;
  void Init(AIBehaviors&) override {}
  bool Reason(AIBehaviors&) override { return true; }
  void Action(AIBehaviors& fsm) override {
    if (looks && fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms())) sightings++;
    if (!patrol) return;
    if (SqrMagnitude(fsm.thisPos - to) < 0.25f) std::swap(from, to);
    fsm.MoveAgent(to, movementSpeed, rotationSpeed);
  }
  void StateEnded(AIBehaviors&) override {}
};
SG_COMPONENT(WatchState, BaseState) {}

SceneObject& Solid(World& world, const char* name, const Vector3& at, const Vector3& size, const Vector3& euler = {}) {
  SceneObject& o = world.CreateObject(name);
  o.GetTransform().SetPosition(at);
  o.GetTransform().SetEulerAngles(euler);
  o.AddComponent<BoxCollider>()->SetSize(size);
  return o;
}

// A 100 x 100 m sandbox: the floor, a ring of blocks, ramps up to two platforms and a pillar
// field, with two jump links.
void BuildSandbox(World& world) {
  world.CreateObject("Navigation").AddComponent<NavMeshSettings>();
  Solid(world, "Floor", {0, -0.5f, 0}, {100, 1, 100});
  for (int i = 0; i < 40; ++i) {
    float a = 2 * Pi * static_cast<float>(i) / 40;
    Solid(world, "Block", {35 * std::cos(a), 1, 35 * std::sin(a)}, {3, 2, 1.5f}, {0, a * Rad2Deg, 0});
  }
  for (int side : {-1, 1}) {
    Solid(world, "Platform", {side * 20.0f, 1.5f, 20}, {12, 3, 12});
    Solid(world, "Ramp", {side * 20.0f, 0.9f, 9.3f}, {4, 0.4f, 10}, {-17, 0, 0});
    SceneObject& link = world.CreateObject("Jump");
    auto* l = link.AddComponent<OffMeshLink>();
    l->startTransform = &world.CreateObject("From").GetTransform();
    l->endTransform = &world.CreateObject("To").GetTransform();
    l->startTransform->SetPosition({side * 20.0f, 3, 25.5f});
    l->endTransform->SetPosition({side * 20.0f, 0, 29});
  }
  for (int x = -3; x <= 3; ++x)
    for (int z = -3; z <= 3; ++z) {
      SceneObject& pillar = world.CreateObject("Pillar");
      pillar.GetTransform().SetPosition({x * 4.0f, 2, -20 + z * 4.0f});
      pillar.AddComponent<CapsuleCollider>()->SetHeight(4);
    }
}

// A 200 x 200 m field with a wall and pillars, the player in the middle and `count` agents on a
// 3 m grid around it (the same density whatever the count), each patrolling 4 m along x when asked.
enum class Triggers { Near, Mix };

// The enemy's triggers of the level mix; none of them fires in the crowd's set-up.
std::vector<Ref<BaseTrigger>> AddMix(SceneObject& enemy) {
  auto* touching = enemy.AddComponent<WithinDistanceTrigger>();
  auto* close = enemy.AddComponent<WithinDistanceTrigger>();
  touching->distanceThreshold = 0.5f;
  close->distanceThreshold = 1.5f;
  auto* sight = enemy.AddComponent<LineOfSightTrigger>();
  auto* hearing = enemy.AddComponent<AudioTrigger>();
  auto* watched = enemy.AddComponent<InPlayerViewTrigger>();
  return {touching, close, sight, hearing, watched};
}

// Walls all round the player, and the camera in there with it.
void BuildHut(World& world, SceneObject& player) {
  for (int side : {-1, 1}) {
    Solid(world, "Hut", {side * 0.9f, 1.5f, 0}, {0.2f, 3, 2});
    Solid(world, "Hut", {0, 1.5f, side * 0.9f}, {2, 3, 0.2f});
  }
  SceneObject& eye = world.CreateObject("Main Camera");
  eye.tag = "MainCamera";
  eye.GetTransform().SetPosition({0, 2, -0.5f});
  eye.AddComponent<Camera>();
  auto* steps = player.AddComponent<AudioSource>();
  steps->clip = AudioClip::Tone("steps", 220, 1, 0.05f);
  steps->loop = true;
  steps->rolloffMode = AudioRolloffMode::Linear;
  steps->maxDistance = 1.5f;  // silent at the nearest agent
  steps->Play();
}

struct Crowd {
  Crowd(int count, bool navigation, bool patrol, Triggers kind = Triggers::Near) {
    SceneObject& settings = world.CreateObject("Navigation");
    settings.AddComponent<NavMeshSettings>()->cellSize = 0.5f;
    Solid(world, "Floor", {0, -0.5f, 0}, {200, 1, 200});
    Solid(world, "Wall", {0, 1.5f, -2}, {6, 3, 0.5f});
    for (int i = 0; i < 8; ++i) {
      SceneObject& pillar = world.CreateObject("Pillar");
      pillar.GetTransform().SetPosition({-10.5f + 3 * i, 2, 3});
      pillar.AddComponent<CapsuleCollider>()->SetHeight(4);
    }
    std::string error;
    if (!world.System<NavigationSystem>().Bake(&error)) throw std::runtime_error(error);
    SceneObject& player = world.CreateObject("Player");
    player.tag = "Player";
    player.GetTransform().SetPosition({0, 1, 0});
    player.AddComponent<CapsuleCollider>();
    if (kind == Triggers::Mix) BuildHut(world, player);
    std::shared_ptr<Mesh> bodyMesh = Primitives::Box({0.8f, 2, 0.8f});
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
      SceneObject& enemy = world.CreateObject("Enemy");
      enemy.SetActive(false);
      Vector3 at{3.0f * static_cast<float>(i % side - side / 2) + 1.5f, 0,
                 3.0f * static_cast<float>(i / side - side / 2) + 1.25f};
      enemy.GetTransform().SetPosition(at);
      enemy.GetTransform().SetForward(-at);
      if (navigation) enemy.AddComponent<NavAgent>();
      auto* fsm = enemy.AddComponent<AIBehaviors>();
      fsm->sightDistance = 500;  // every agent looks, near or far
      auto* watch = enemy.AddComponent<WatchState>();
      watch->patrol = patrol;
      watch->from = at;
      watch->to = at + Vector3(4, 0, 0);
      watch->movementSpeed = 2;
      if (kind == Triggers::Mix) {
        SceneObject& body = world.CreateObject("Body", &enemy.GetTransform());
        body.GetTransform().SetLocalPosition({0, 1, 0});
        body.AddComponent<MeshRenderer>()->mesh = bodyMesh;
        watch->looks = false;  // the sight trigger looks instead
        watch->triggers = AddMix(enemy);
      } else {
        auto* near = enemy.AddComponent<NearTrigger>();
        auto* close = enemy.AddComponent<NearTrigger>();
        near->limit = 0.5f;
        close->limit = 1.5f;
        watch->triggers = {near, close};
      }
      fsm->states = {watch};
      fsm->initialState = watch;
      enemy.SetActive(true);
    }
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 30.0f);  // started, paths planned, walking
  }
  World world;
};

void Report(benchmark::State& state, int agents) {
  state.counters["agents"] = agents;
  state.counters["per_agent"] =
      benchmark::Counter(agents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Frame(benchmark::State& state) {
  int agents = static_cast<int>(state.range(0));
  Crowd crowd(agents, true, state.range(1) != 0);
  for (auto _ : state) crowd.world.Step(1.0f / 30.0f);
  Report(state, agents);
}
BENCHMARK(Frame)->ArgsProduct({{500, 1000}, {0, 1}})->ArgNames({"agents", "patrol"})->Unit(benchmark::kMicrosecond);

void Tick(benchmark::State& state) {
  int agents = static_cast<int>(state.range(0));
  Crowd crowd(agents, false, false);
  for (auto _ : state) crowd.world.Step(1.0f / 30.0f);
  Report(state, agents);
}
BENCHMARK(Tick)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same field with `count` enemies made of the game's own parts: each patrols its two points
// with PatrolState, with two distance triggers and a no-sight trigger (a sight test every frame)
// that never fire, so every frame is a walking frame.
void PatrolFrame(benchmark::State& state) {
  int agents = static_cast<int>(state.range(0));
  Crowd crowd(0, true, false);
  World& world = crowd.world;
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(agents))));
  for (int i = 0; i < agents; ++i) {
    SceneObject& enemy = world.CreateObject("Enemy");
    enemy.SetActive(false);
    Vector3 at{3.0f * static_cast<float>(i % side - side / 2) + 1.5f, 0,
               3.0f * static_cast<float>(i / side - side / 2) + 1.25f};
    enemy.GetTransform().SetPosition(at);
    enemy.AddComponent<NavAgent>();
    auto* fsm = enemy.AddComponent<AIBehaviors>();
    fsm->sightDistance = 500;
    auto* patrol = enemy.AddComponent<PatrolState>();
    for (Vector3 p : {at, at + Vector3(4, 0, 0)}) {
      SceneObject& point = world.CreateObject("Point");
      point.GetTransform().SetPosition(p);
      patrol->patrolPoints.emplace_back(&point.GetTransform());
    }
    patrol->movementSpeed = 2;
    auto* near = enemy.AddComponent<WithinDistanceTrigger>();
    near->distanceThreshold = 0.5f;
    auto* far = enemy.AddComponent<BeyondDistanceTrigger>();
    far->distanceThreshold = 1000;
    auto* lost = enemy.AddComponent<NoPlayerInSightTrigger>();
    lost->triggerAfterTime = 1000;
    patrol->triggers = {near, far, lost};
    fsm->states = {patrol};
    fsm->initialState = patrol;
    enemy.SetActive(true);
  }
  for (int i = 0; i < 30; ++i) world.Step(1.0f / 30.0f);
  for (auto _ : state) world.Step(1.0f / 30.0f);
  Report(state, agents);
}
BENCHMARK(PatrolFrame)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void Mix(benchmark::State& state) {
  int agents = static_cast<int>(state.range(0));
  Crowd crowd(agents, false, false, Triggers::Mix);
  for (AIBehaviors* fsm : crowd.world.FindObjectsOfType<AIBehaviors>())
    if (fsm->currentState != fsm->initialState) {
      state.SkipWithError("a trigger of the mix fired");
      return;
    }
  for (auto _ : state) crowd.world.Step(1.0f / 30.0f);
  Report(state, agents);
}
BENCHMARK(Mix)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BakeSandbox(benchmark::State& state) {
  World world;
  BuildSandbox(world);
  NavigationSystem& navigation = world.System<NavigationSystem>();
  std::string error;
  for (auto _ : state)
    if (!navigation.Bake(&error)) state.SkipWithError(error.c_str());
  state.counters["polygons"] = navigation.Mesh() ? navigation.Mesh()->PolygonCount() : 0;
}
BENCHMARK(BakeSandbox)->Unit(benchmark::kMillisecond);

// The game's sandbox scene (content/scenes/sandbox.json) with default navigation settings.
void BakeSandboxScene(benchmark::State& state) {
  WorldOptions options;
  options.contentRoot = std::filesystem::path(SG_SOURCE_DIR) / "content";
  World world(options);
  std::string error;
  if (!world.LoadSceneNow("sandbox", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.CreateObject("Navigation").AddComponent<NavMeshSettings>();
  NavigationSystem& navigation = world.System<NavigationSystem>();
  for (auto _ : state)
    if (!navigation.Bake(&error)) state.SkipWithError(error.c_str());
  state.counters["polygons"] = navigation.Mesh() ? navigation.Mesh()->PolygonCount() : 0;
}
BENCHMARK(BakeSandboxScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sg
