// One frame of a world with 10 000 behaviours doing trivial work in every hook.
#include <benchmark/benchmark.h>

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {
namespace {

class Busy : public Behaviour {
 public:
  int counter = 0;
  void Update() override { counter++; }
  void FixedUpdate() override { counter++; }
  void LateUpdate() override { counter++; }
  void OnGUI() override { counter++; }
};
SG_COMPONENT(Busy, Behaviour) {}

void BM_FrameOf10000Behaviours(benchmark::State& state) {
  World world;
  const int count = 10000;
  for (int i = 0; i < count; ++i) world.CreateObject("b").AddComponent<Busy>();
  world.Step(0.02f);
  for (auto _ : state) world.Step(0.02f);  // one physics step per frame: every hook runs once
  state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10000Behaviours)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sg
