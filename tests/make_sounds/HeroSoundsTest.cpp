/*
 * Regenerates the HeroSounds list and checks the stored WAV files against it, sample by sample.
 */
#include "tests/make_sounds/GeneratedSounds.h"
#include "tools/make_sounds/HeroSounds.h"

namespace make_sounds {
namespace {

TEST(HeroSoundsTest, TheFilesAreTheGeneratorsOutput) {
  ExpectTheFilesAreTheGeneratorsOutput(HeroSounds(), heroSoundRate);
}

}  // namespace
}  // namespace make_sounds
