// One frame of the animation pass for a crowd: 50 characters of 30 bones, each blending three
// playing clips. Goal: at most 200 µs in a Release build.
#include <benchmark/benchmark.h>

#include "platform/animation/ClipPlayer.h"
#include "platform/core/World.h"

namespace {

using namespace sg;

constexpr int characters = 50, bones = 30, statesPerCharacter = 3, keysPerCurve = 31;

// Every bone turns along its own curve; the root also moves.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float phase) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->length = 1.0f;
  clip->wrapMode = WrapMode::Loop;
  for (int b = 0; b < bones; ++b) {
    BoneCurves& curves = clip->Bone("bone" + std::to_string(b));
    for (int k = 0; k < keysPerCurve; ++k) {
      float t = static_cast<float>(k) / (keysPerCurve - 1);
      float a = 30.0f * std::sin(2.0f * Pi * (t + phase + 0.03f * static_cast<float>(b)));
      curves.rotation.Add(t, Euler(a, 0.5f * a, 0.25f * a));
      if (b == 0) curves.position.Add(t, {0, 1.0f + 0.02f * std::sin(4.0f * Pi * t), 0});
    }
  }
  return clip;
}

void BM_AnimationFrame(benchmark::State& state) {
  World world;
  std::vector<std::shared_ptr<AnimationClip>> clips;
  for (int c = 0; c < statesPerCharacter; ++c) clips.push_back(MakeClip("clip" + std::to_string(c), 0.1f * c));
  for (int i = 0; i < characters; ++i) {
    SceneObject& character = world.CreateObject("Character" + std::to_string(i));
    // A spine of ten bones with two limbs of ten hanging off it.
    std::vector<Transform*> made;
    for (int b = 0; b < bones; ++b) {
      Transform* parent = b == 0 ? &character.GetTransform() : b == 10 || b == 20 ? made[5] : made.back();
      made.push_back(&world.CreateObject("bone" + std::to_string(b), parent).GetTransform());
      made.back()->SetLocalPosition({0, 0.1f, 0});
    }
    auto* player = character.AddComponent<ClipPlayer>();
    const float weights[statesPerCharacter] = {0.5f, 0.3f, 0.2f};
    for (int c = 0; c < statesPerCharacter; ++c) {
      ClipState* s = player->AddClip(clips[static_cast<size_t>(c)], clips[static_cast<size_t>(c)]->name);
      s->enabled = true;
      s->weight = weights[c];
      s->time = 0.01f * static_cast<float>(i);
    }
  }
  AnimationSystem& animation = world.System<AnimationSystem>();
  animation.Animate(1.0f / 60.0f);  // binds the bones
  for (auto _ : state) animation.Animate(1.0f / 60.0f);
  state.counters["bones/s"] = benchmark::Counter(
      static_cast<double>(characters * bones) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
