#pragma once
// What a hit sounds like: the hero's grunt when it is hurt, the blade's clash on an enemy and
// the heavier blow that downs one.
#include <vector>

#include "tools/make_sounds/Sound.h"

namespace make_sounds {

inline constexpr int feedbackSoundRate = 22050;

std::vector<Sound> FeedbackSounds();

}  // namespace make_sounds
