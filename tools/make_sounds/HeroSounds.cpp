#include "HeroSounds.h"

#include "Synth.h"

namespace make_sounds {
namespace {

constexpr double rate = heroSoundRate;

// A soft thud under a short scuff of grit; `pitch` tells the two feet apart.
std::vector<float> Step(double pitch, uint64_t seed) {
  Noise noise(seed);
  double smooth = 0;
  return Make(rate, 0.12, 30, 0.5f, [&](double t) {
    smooth += (noise.Next() - smooth) * 0.3;
    return std::sin(2 * pi * pitch * t) * std::exp(-40 * t) + 0.6 * smooth;
  });
}

// A breath of effort rising with the push off.
std::vector<float> Jump() {
  Noise noise(31);
  double smooth = 0;
  return Make(rate, 0.25, 6, 0.45f, [&](double t) {
    smooth += (noise.Next() - smooth) * 0.12;
    double f = 240 + 160 * t / 0.25;
    return 0.5 * std::sin(2 * pi * f * t) * std::sin(pi * t / 0.25) + smooth;
  });
}

// Both feet at once, heavier and lower than a step.
std::vector<float> Land() {
  Noise noise(57);
  double smooth = 0;
  return Make(rate, 0.3, 14, 0.7f, [&](double t) {
    smooth += (noise.Next() - smooth) * 0.2;
    return std::sin(2 * pi * (60 + 40 * std::exp(-20 * t)) * t) + 0.5 * smooth;
  });
}

// Cloth and ground rustling as the body turns over.
std::vector<float> Roll() {
  Noise noise(83);
  double smooth = 0;
  return Make(rate, 0.45, 3, 0.45f, [&](double t) {
    smooth += (noise.Next() - smooth) * 0.25;
    return smooth * (0.6 + 0.4 * std::sin(2 * pi * 9 * t)) * std::sin(pi * t / 0.45);
  });
}

// Air cut by the blade: noise whose brightness sweeps up and down.
std::vector<float> Swing() {
  Noise noise(101);
  double smooth = 0;
  return Make(rate, 0.28, 2, 0.5f, [&](double t) {
    double shape = std::sin(pi * t / 0.28);
    smooth += (noise.Next() - smooth) * (0.05 + 0.5 * shape);
    return smooth * shape;
  });
}

std::vector<float> Click() {
  return Make(rate, 0.04, 90, 0.5f, [](double t) { return std::sin(2 * pi * 1400 * t); });
}

}  // namespace

std::vector<Sound> HeroSounds() {
  return {
      {"hero_step_1", Step(110, 7)}, {"hero_step_2", Step(95, 13)}, {"hero_jump", Jump()}, {"hero_land", Land()},
      {"hero_roll", Roll()},         {"hero_swing", Swing()},       {"ui_click", Click()},
  };
}

}  // namespace make_sounds
