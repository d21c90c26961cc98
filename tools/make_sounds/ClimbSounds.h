#pragma once
#include <vector>

#include "EnemySounds.h"

namespace make_sounds {

inline constexpr int climbSoundRate = 22050;

// The hero's climbing sounds: a hand slapping the hold, grit under the fingers and a breath of
// effort, in three variations ("climb_1" to "climb_3").
std::vector<Sound> ClimbSounds();

}  // namespace make_sounds
