#pragma once
#include <vector>

#include "Textures.h"

namespace make_textures {

// The HUD's button icons, white on clear so that a button tints them: the four pad arrows
// (icon_up, icon_down, icon_left, icon_right), icon_sword, icon_attack, icon_pull, icon_jump,
// icon_pause, and the panels' icon_retry, icon_next and icon_menu. The same on every run.
std::vector<Image> MakeIcons();

}  // namespace make_textures
