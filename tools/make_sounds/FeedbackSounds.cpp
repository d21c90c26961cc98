#include "tools/make_sounds/FeedbackSounds.h"

#include <cmath>
#include <memory>

#include "tools/make_sounds/Synth.h"

namespace make_sounds {
namespace {

constexpr int rate = feedbackSoundRate;

// A short voiced grunt: a buzzing tone that drops in pitch, with a breath of noise.
std::vector<float> HeroHurt() {
  auto phase = std::make_shared<double>(0.0);
  auto noise = std::make_shared<Noise>(31);
  return Make(rate, 0.32, 7, 0.75f, [=](double t) {
    double f = 210 - 90 * std::min(1.0, t / 0.3);
    *phase = std::fmod(*phase + f / rate, 1.0);
    double buzz = std::sin(2 * pi * *phase) + 0.5 * std::sin(4 * pi * *phase) + 0.25 * std::sin(6 * pi * *phase);
    return 0.8 * buzz + 0.3 * noise->Next();
  });
}

// Metal on metal: two inharmonic partials that ring briefly over a click of noise.
std::vector<float> BladeHit() {
  auto noise = std::make_shared<Noise>(57);
  return Make(rate, 0.25, 18, 0.7f, [=](double t) {
    double click = std::exp(-200 * t) * noise->Next();
    return click + 0.5 * std::sin(2 * pi * 1870 * t) + 0.35 * std::sin(2 * pi * 2960 * t);
  });
}

// The blow that downs an enemy: a low thump under the clash, longer and heavier.
std::vector<float> EnemyDown() {
  auto noise = std::make_shared<Noise>(83);
  return Make(rate, 0.6, 6, 0.8f, [=](double t) {
    double thump = std::sin(2 * pi * (55 * t + 60 * (1 - std::exp(-25 * t)) / 25));
    double clash = std::exp(-14 * t) * (0.4 * std::sin(2 * pi * 1400 * t) + 0.3 * noise->Next());
    return thump + clash;
  });
}

}  // namespace

std::vector<Sound> FeedbackSounds() {
  return {{"hero_hurt", HeroHurt()}, {"blade_hit", BladeHit()}, {"enemy_down", EnemyDown()}};
}

}  // namespace make_sounds
