#pragma once
// Small building blocks shared by the sound generators.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace make_sounds {

inline constexpr double pi = 3.14159265358979323846;

// A fixed pseudo-random sequence in [-1, 1), so every run writes the same noise.
class Noise {
 public:
  explicit Noise(uint64_t seed = 977) : state(seed) {}
  double Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
  }

 private:
  uint64_t state;
};

// `seconds` of `wave(t)` at `rate` samples a second, shaped by a 5 ms attack, an exponential
// decay and a 10 ms release, so the sound starts and ends at rest; the loudest sample is scaled
// to `peak`.
inline std::vector<float> Make(double rate, double seconds, double decay, float peak,
                               const std::function<double(double)>& wave) {
  std::vector<float> out(static_cast<size_t>(seconds * rate));
  float loudest = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double envelope = std::min(1.0, t / 0.005) * std::clamp((seconds - t) / 0.01, 0.0, 1.0) * std::exp(-decay * t);
    out[i] = static_cast<float>(envelope * wave(t));
    loudest = std::max(loudest, std::fabs(out[i]));
  }
  for (float& s : out) s *= peak / loudest;
  return out;
}

}  // namespace make_sounds
