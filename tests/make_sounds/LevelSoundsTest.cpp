#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/Wav.h"
#include "tools/make_sounds/LevelSounds.h"

namespace sg {
namespace {

// A hand edit of a generated sound, or a generator change without new files, fails here.
TEST(LevelSounds, TheCheckedInFilesAreWhatTheGeneratorWrites) {
  for (const sounds::GeneratedSound& sound : sounds::LevelSounds()) {
    SCOPED_TRACE(sound.name);
    std::string error;
    auto clip = LoadWav(std::filesystem::path(SG_SOURCE_DIR) / "content/sounds" / (sound.name + ".wav"),
                        "sounds/" + sound.name, &error);
    ASSERT_TRUE(clip) << error << " (run make_sounds)";
    EXPECT_EQ(clip->Frequency(), sound.rate);
    ASSERT_EQ(clip->Samples().size(), sound.samples.size());
    float worst = 0;
    for (size_t i = 0; i < sound.samples.size(); ++i)
      worst = std::max(worst, std::fabs(clip->Samples()[i] - sound.samples[i]));
    EXPECT_LT(worst, 2.0f / 32768);  // 16-bit rounding
    // Short, and at rest at both ends.
    EXPECT_LT(clip->Length(), 1.0f);
    EXPECT_NEAR(clip->Samples().front(), 0, 0.01f);
    EXPECT_NEAR(clip->Samples().back(), 0, 0.01f);
  }
}

}  // namespace
}  // namespace sg
