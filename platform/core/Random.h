#pragma once
#include <cstdint>

#include "platform/math/Math.h"

namespace sg {

// The world's one seeded generator (PCG32), the same sequence on every machine.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { SetSeed(seed); }
  void SetSeed(uint64_t seed);
  uint32_t Next();
  float Value();                         // [0, 1)
  int Range(int min, int maxExclusive);  // min when the range is empty
  float Range(float min, float max);     // both ends included
  Vector3 InsideUnitSphere();

 private:
  uint64_t state = 0;
  uint64_t increment = 0;
};

}  // namespace sg
