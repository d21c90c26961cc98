/*
 * Synthesizes the enemies' sounds from formulas. Each builder describes a wave as a function of
 * time in seconds and hands it to Make, which supplies the sample rate. Some waves keep a phase,
 * noise or filter state between calls, so they must be called once per sample, in time order.
 */
#include "EnemySounds.h"

#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace make_sounds {

namespace {

constexpr double rate = enemySoundRate;

// Hides the shared Make of the same name, hence the qualified call.
std::vector<float> Make(double seconds, double decay, float peak, const std::function<double(double)>& wave) {
  return make_sounds::Make(rate, seconds, decay, peak, wave);
}

// A sawtooth whose pitch glides from `from` to `to` Hz, its phase summed sample by sample.
std::function<double(double)> Glide(double from, double to, double seconds) {
  // Copies of the returned function share this phase, so each rendering needs its own Glide.
  auto phase = std::make_shared<double>(0.0);
  return [=](double t) {
    // The pitch holds at `to` after `seconds`: Shout's last 0.05 s stay at 260 Hz.
    double f = from + (to - from) * std::min(1.0, t / seconds);
    *phase = std::fmod(*phase + f / rate, 1.0);
    return 2 * *phase - 1;
  };
}

std::vector<float> Shout() {
  auto voice = Glide(190, 260, 0.35);
  return Make(0.4, 4, 0.7f, [voice](double t) { return voice(t) * (0.6 + 0.4 * std::sin(2 * pi * 7 * t)); });
}

std::vector<float> Horn() {
  // Three blasts, the last held: low, low, high.
  const double starts[] = {0, 0.28, 0.56}, pitches[] = {147, 147, 220}, lengths[] = {0.22, 0.22, 0.6};
  return Make(1.2, 0.8, 0.7f, [&](double t) {
    double sum = 0;
    for (int n = 0; n < 3; ++n) {
      double u = t - starts[n];
      if (u < 0 || u > lengths[n]) continue;
      // Rises over 20 ms and falls over 30 ms, so no blast clicks.
      double gate = std::min(1.0, u / 0.02) * std::clamp((lengths[n] - u) / 0.03, 0.0, 1.0);
      for (int h = 1; h <= 5; ++h) sum += gate * std::sin(2 * pi * pitches[n] * h * u) / h;
    }
    return sum;
  });
}

std::vector<float> Yelp() {
  auto voice = Glide(620, 240, 0.35);
  return Make(0.4, 3, 0.6f, voice);
}

std::vector<float> Grunt() {
  Noise noise;
  return Make(0.3, 9, 0.7f, [&noise](double t) {
    double buzz = std::sin(2 * pi * 105 * t) + 0.5 * std::sin(2 * pi * 210 * t);
    return buzz * (0.7 + 0.3 * noise.Next());
  });
}

std::vector<float> Clang() {
  // Inharmonic partials of struck metal over a short scrape of noise.
  const double partials[] = {523, 1384, 2217, 3310};
  Noise noise;
  return Make(0.6, 6, 0.75f, [&](double t) {
    double ring = 0;
    // Higher partials start weaker and die sooner: by 0.1 s the fourth has lost a further factor
    // of exp(-0.9), about 0.41.
    for (int i = 0; i < 4; ++i) ring += std::sin(2 * pi * partials[i] * t) * std::exp(-3.0 * i * t) / (i + 1);
    return ring + noise.Next() * std::exp(-60 * t);
  });
}

std::vector<float> Twang() {
  // A plucked string: the fundamental falling a little as the string settles.
  return Make(0.45, 7, 0.7f, [](double t) {
    // Starts at 170 * 1.06 = 180.2 and nears 170.
    double f = 170 * (1 + 0.06 * std::exp(-20 * t));
    return std::sin(2 * pi * f * t) + 0.35 * std::sin(4 * pi * f * t) * std::exp(-10 * t);
  });
}

std::vector<float> Whoosh() {
  Noise noise;
  double smooth = 0;
  return Make(0.35, 0, 0.5f, [&](double t) {
    smooth += (noise.Next() - smooth) * 0.15;  // low-passed: air, not hiss
    // The half sine spans the length passed to Make; change both together or the sound no longer
    // ends at zero.
    return smooth * std::sin(pi * t / 0.35);
  });
}

}  // namespace

std::vector<Sound> EnemySounds() {
  return {
      {"enemy_alert", Shout()},     {"enemy_call", Horn()}, {"enemy_flee", Yelp()},   {"enemy_hurt", Grunt()},
      {"enemy_sword_hit", Clang()}, {"enemy_bow", Twang()}, {"enemy_jump", Whoosh()},
  };
}

}  // namespace make_sounds
