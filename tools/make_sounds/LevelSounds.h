#pragma once
// The level's pickup sounds: the star chime and the jump-down hint.
#include <vector>

#include "tools/make_sounds/Sound.h"

namespace make_sounds {

inline constexpr int levelSoundRate = 22050;

std::vector<Sound> LevelSounds();

}  // namespace make_sounds
