#include "tests/make_sounds/GeneratedSounds.h"
#include "tools/make_sounds/ClimbSounds.h"

namespace make_sounds {
namespace {

TEST(ClimbSoundsTest, TheFilesAreTheGeneratorsOutput) {
  std::vector<Sound> sounds = ClimbSounds();
  ASSERT_EQ(sounds.size(), 3u);  // the hero prefab's klipy names these three
  ExpectTheFilesAreTheGeneratorsOutput(sounds, climbSoundRate);
}

}  // namespace
}  // namespace make_sounds
