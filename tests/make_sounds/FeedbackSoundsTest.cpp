/*
 * Regenerates the feedback sounds in memory and holds each one against its checked-in Vorbis file.
 */
#include "tests/make_sounds/GeneratedSounds.h"
#include "tools/make_sounds/FeedbackSounds.h"

namespace make_sounds {
namespace {

TEST(FeedbackSoundsTest, TheFilesAreTheGeneratorsOutput) {
  ExpectTheFilesAreTheGeneratorsOutput(FeedbackSounds(), feedbackSoundRate);
}

}  // namespace
}  // namespace make_sounds
