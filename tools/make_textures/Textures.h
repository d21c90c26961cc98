#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace make_textures {

// One generated image: 8-bit RGBA, rows from the top.
struct Image {
  std::string name;  // content/textures/NAME.png
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// The game's icons, banners and the trail, the same on every run: star icons (won and not won),
// the waypoint icon and arrow, the weapon trail, three promo banners.
std::vector<Image> MakeTextures();
// The web page's icons for a phone's home screen (app/web/icons/NAME.png).
std::vector<Image> MakeIcons();

}  // namespace make_textures
