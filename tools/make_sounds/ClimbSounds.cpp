/*
 * Synthesizes three climbing sounds from a table of parameters. ClimbSounds walks the table and
 * Make renders each row sample by sample, summing thump, scrape and breath before scaling the
 * whole. The noise generator and filters start afresh in each Make call, so a row gives the same
 * samples on every run.
 */
#include "ClimbSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace make_sounds {
namespace {

constexpr double pi = 3.14159265358979323846;

// One variation: the hand slaps the hold (a low thump), grit scrapes under the fingers
// (filtered noise) and the hero breathes out (a breathy falling tone).
struct Variation {
  double length;      // seconds
  double thumpHertz;  // pitch of the slap
  double scrapeStart, scrapeLength;
  double breathHertz;  // start pitch of the breath, falling by a fifth
  uint64_t seed;
};

constexpr Variation variations[] = {
    {.length = 0.45, .thumpHertz = 90, .scrapeStart = 0.02, .scrapeLength = 0.18, .breathHertz = 210, .seed = 7},
    {.length = 0.5, .thumpHertz = 75, .scrapeStart = 0.04, .scrapeLength = 0.26, .breathHertz = 180, .seed = 11},
    {.length = 0.4, .thumpHertz = 105, .scrapeStart = 0.01, .scrapeLength = 0.12, .breathHertz = 240, .seed = 13},
};

std::vector<float> Make(const Variation& v) {
  std::vector<float> out(static_cast<size_t>(v.length * climbSoundRate));
  uint64_t state = v.seed;
  double lowPass = 0, breathNoise = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / climbSoundRate;
    // Relies on unsigned overflow wrapping modulo 2^64; the top 53 bits then fit a double exactly,
    // giving white in [-1, 1).
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    double white = static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;

    double thump = std::sin(2 * pi * v.thumpHertz * t) * std::exp(-28 * t);
    lowPass += 0.35 * (white - lowPass);
    double s = t - v.scrapeStart;
    // Subtracting the low-passed noise leaves the hiss; the half sine brings the scrape in and out
    // at zero, avoiding clicks.
    double scrape = s > 0 && s < v.scrapeLength ? (white - lowPass) * std::sin(pi * s / v.scrapeLength) * 0.35 : 0.0;
    breathNoise += 0.08 * (white - breathNoise);
    double b = t - 0.08;
    // The breath ends 0.02 s before the sound does: a length of 0.45 gives 0.08 to 0.43 s.
    double breathLength = v.length - 0.1;
    double breath = 0;
    if (b > 0 && b < breathLength) {
      double hertz = v.breathHertz * std::pow(2.0 / 3.0, b / breathLength);
      double shape = std::sin(pi * b / breathLength);
      breath = shape * shape * (0.25 * std::sin(2 * pi * hertz * b) + 1.6 * breathNoise);
    }
    double release = std::clamp((v.length - t) / 0.01, 0.0, 1.0);  // ends at rest
    out[i] = static_cast<float>(release * (0.7 * thump + scrape + breath));
  }
  float loudest = 0;
  for (float x : out) loudest = std::max(loudest, std::fabs(x));
  // The peak becomes 0.7, so the weights above only set the balance.
  for (float& x : out) x *= 0.7f / loudest;
  return out;
}

}  // namespace

std::vector<Sound> ClimbSounds() {
  std::vector<Sound> sounds;
  int n = 1;
  // Names follow table order, so reordering rows renames the sounds.
  for (const Variation& v : variations) sounds.push_back({"climb_" + std::to_string(n++), Make(v)});
  return sounds;
}

}  // namespace make_sounds
