/*
 * Regenerates the enemy sounds in memory and holds each one against its checked-in Vorbis file.
 */
#include "tests/make_sounds/GeneratedSounds.h"
#include "tools/make_sounds/EnemySounds.h"

namespace make_sounds {
namespace {

TEST(EnemySoundsTest, TheFilesAreTheGeneratorsOutput) {
  ExpectTheFilesAreTheGeneratorsOutput(EnemySounds(), enemySoundRate);
}

}  // namespace
}  // namespace make_sounds
