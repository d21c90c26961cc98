#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/Wav.h"
#include "tools/make_sounds/EnemySounds.h"

namespace make_sounds {

// The checked-in files are what the generator writes (to the 16-bit step), and each sound starts
// and ends at rest.
inline void ExpectTheFilesAreTheGeneratorsOutput(const std::vector<Sound>& sounds, int rate) {
  for (const Sound& sound : sounds) {
    std::filesystem::path file = std::filesystem::path(SG_SOURCE_DIR) / "content/sounds" / (sound.name + ".wav");
    std::string error;
    auto clip = sg::LoadWav(file, sound.name, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Frequency(), rate) << sound.name;
    ASSERT_EQ(clip->Samples().size(), sound.samples.size()) << sound.name;
    float worst = 0;
    for (size_t i = 0; i < sound.samples.size(); ++i)
      worst = std::max(worst, std::fabs(clip->Samples()[i] - sound.samples[i]));
    EXPECT_LT(worst, 1.0f / 16000) << sound.name << ": run make_sounds";
    EXPECT_LT(std::fabs(sound.samples.front()), 0.01f) << sound.name;
    EXPECT_LT(std::fabs(sound.samples.back()), 0.01f) << sound.name;
  }
}

}  // namespace make_sounds
