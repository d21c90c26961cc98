#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/Vorbis.h"
#include "tools/make_sounds/Sound.h"

namespace make_sounds {

// Vorbis keeps how a sound is heard, not its every sample: the checked-in file holds the
// generator's waveform well above the noise of a different one (which is at -3 dB or lower), and
// its loudness over time within a share of its loudest moment, which a changed level or timing
// would exceed.
constexpr double leastSignalToNoise = 6;  // dB; the coder keeps 10 or more
constexpr size_t loudnessWindow = 512;    // samples: 23 ms
constexpr double loudnessTolerance = 0.08;

// The checked-in files are what the generator writes, and each sound starts and ends at rest.
inline void ExpectTheFilesAreTheGeneratorsOutput(const std::vector<Sound>& sounds, int rate) {
  for (const Sound& sound : sounds) {
    std::filesystem::path file = std::filesystem::path(SG_SOURCE_DIR) / "content/sounds" / (sound.name + ".ogg");
    std::string error;
    auto clip = sg::LoadOgg(file, sound.name, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Frequency(), rate) << sound.name;
    const std::vector<float>& made = sound.samples;
    const std::vector<float>& kept = clip->Samples();
    ASSERT_EQ(kept.size(), made.size()) << sound.name << ": run make_sounds";

    double signal = 0, noise = 0;
    for (size_t i = 0; i < made.size(); ++i) {
      signal += double(made[i]) * made[i];
      noise += double(kept[i] - made[i]) * (kept[i] - made[i]);
    }
    EXPECT_GT(10 * std::log10(signal / noise), leastSignalToNoise) << sound.name << ": run make_sounds";

    std::vector<double> loudness[2];
    for (size_t at = 0; at < made.size(); at += loudnessWindow) {
      size_t end = std::min(made.size(), at + loudnessWindow);
      double a = 0, b = 0;
      for (size_t i = at; i < end; ++i) {
        a += double(made[i]) * made[i];
        b += double(kept[i]) * kept[i];
      }
      loudness[0].push_back(std::sqrt(a / double(end - at)));
      loudness[1].push_back(std::sqrt(b / double(end - at)));
    }
    double loudest = *std::max_element(loudness[0].begin(), loudness[0].end());
    for (size_t w = 0; w < loudness[0].size(); ++w)
      EXPECT_LT(std::fabs(loudness[1][w] - loudness[0][w]), loudnessTolerance * loudest)
          << sound.name << " at " << w * loudnessWindow << ": run make_sounds";

    EXPECT_LT(std::fabs(made.front()), 0.01f) << sound.name;
    EXPECT_LT(std::fabs(made.back()), 0.01f) << sound.name;
  }
}

}  // namespace make_sounds
