#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace make_textures {

// One generated image: 8-bit RGBA, rows from the top.
struct Image {
  std::string name;  // content/textures/NAME.png
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// A colour with alpha, each 0 to 1.
struct Rgba {
  double r, g, b, a;
};

// An image drawn by a function of the position (0 to 1 across, 0 to 1 down), averaged over
// several points per pixel for smooth edges.
Image Paint(std::string name, int width, int height, const std::function<Rgba(double x, double y)>& colourAt);

// The game's icons, banners and the trail, the same on every run: star icons (won and not won),
// the waypoint icon and arrow, the weapon trail, three promo banners.
std::vector<Image> MakeTextures();
// The web page's icons for a phone's home screen (app/web/icons/NAME.png), not the HUD's (Icons.h).
std::vector<Image> MakePageIcons();

}  // namespace make_textures
