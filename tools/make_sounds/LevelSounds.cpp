#include "tools/make_sounds/LevelSounds.h"

#include <algorithm>
#include <cmath>

namespace make_sounds {
namespace {

constexpr int rate = levelSoundRate;
constexpr double pi = 3.14159265358979323846;

double Hertz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// A struck note: 3 ms attack, exponential decay, a 10 ms fade at the end so it stops at rest.
void Strike(std::vector<float>& out, double start, double length, int note, double amplitude, double decay) {
  const double f = Hertz(note);
  size_t first = static_cast<size_t>(start * rate);
  size_t count = static_cast<size_t>(length * rate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    double t = static_cast<double>(i) / rate;
    double envelope = std::min(1.0, t / 0.003) * std::clamp((length - t) / 0.01, 0.0, 1.0) * std::exp(-decay * t);
    // A bell: the fundamental with a bright, quickly fading upper partial.
    double wave = std::sin(2 * pi * f * t) + 0.4 * std::exp(-12 * t) * std::sin(2 * pi * 2.76 * f * t);
    out[first + i] += static_cast<float>(amplitude * envelope * wave);
  }
}

void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  for (float& s : samples) s *= peak / loudest;
}

// Three rising notes of a major chord, quick and bright.
std::vector<float> StarChime() {
  std::vector<float> out(static_cast<size_t>(0.6 * rate));
  const int notes[] = {83, 88, 95};  // B5, E6, B6
  for (int i = 0; i < 3; ++i) Strike(out, i * 0.06, 0.6 - i * 0.06, notes[i], 0.5, 6);
  Normalize(out, 0.7f);
  return out;
}

// Two soft falling notes: look out, below.
std::vector<float> HintTone() {
  std::vector<float> out(static_cast<size_t>(0.5 * rate));
  Strike(out, 0.0, 0.25, 79, 0.5, 8);   // G5
  Strike(out, 0.15, 0.35, 74, 0.5, 6);  // D5
  Normalize(out, 0.5f);
  return out;
}

}  // namespace

std::vector<Sound> LevelSounds() {
  return {
      {.name = "star", .samples = StarChime()},
      {.name = "jump_hint", .samples = HintTone()},
  };
}

}  // namespace make_sounds
