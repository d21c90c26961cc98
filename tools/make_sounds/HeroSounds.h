#pragma once
#include <vector>

#include "EnemySounds.h"

namespace make_sounds {

inline constexpr int heroSoundRate = 22050;

// The hero's feet and moves, and the UI's press: two footsteps on earth, a jump, a landing, a
// roll, a sword swing and a click ("hero_step_1", "hero_step_2", "hero_jump", "hero_land",
// "hero_roll", "hero_swing", "ui_click").
std::vector<Sound> HeroSounds();

}  // namespace make_sounds
