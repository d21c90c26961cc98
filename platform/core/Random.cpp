/*
 * Produces a repeatable number stream from 64-bit state; the float, integer and vector draws are
 * all built on Next(). Each Next() advances that state, so adding or reordering draws changes what
 * later callers get.
 */
#include "platform/core/Random.h"

namespace sg {

void Random::SetSeed(uint64_t seed) {
  state = 0;
  increment = (seed << 1u) | 1u;
  Next();
  state += 0x853c49e6748fea9bULL ^ seed;
  Next();
}

uint32_t Random::Next() {
  uint64_t old = state;
  state = old * 6364136223846793005ULL + increment;
  uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (shifted >> rot) | (shifted << ((-rot) & 31));
}

float Random::Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

int Random::Range(int min, int maxExclusive) {
  // Returns without drawing, so an empty range leaves the sequence where it was.
  if (maxExclusive <= min) return min;
  uint32_t span = static_cast<uint32_t>(maxExclusive - min);
  // Rejection keeps every value equally likely.
  uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  uint32_t r;
  // For a span of 10, limit is 4294967290, so the top six raw values are redrawn.
  do r = Next();
  while (r >= limit);
  return min + static_cast<int>(r % span);
}

float Random::Range(float min, float max) {
  // Scaling by 2^24 - 1 lets the largest draw reach t = 1, which Value() stops short of.
  float t = static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
  return min + (max - min) * t;
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace sg
