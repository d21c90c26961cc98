/*
 * Regenerates the LevelSounds list and checks that the stored WAV files match its samples and
 * rate.
 */
#include "tests/make_sounds/GeneratedSounds.h"
#include "tools/make_sounds/LevelSounds.h"

namespace make_sounds {
namespace {

TEST(LevelSoundsTest, TheFilesAreTheGeneratorsOutput) {
  ExpectTheFilesAreTheGeneratorsOutput(LevelSounds(), levelSoundRate);
}

}  // namespace
}  // namespace make_sounds
