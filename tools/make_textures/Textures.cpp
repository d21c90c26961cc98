#include "Textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace make_textures {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int samples = 4;  // per axis, for smooth edges

}  // namespace

Image Paint(std::string name, int width, int height, const std::function<Rgba(double x, double y)>& colourAt) {
  Image image{std::move(name), width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px) {
      Rgba sum{0, 0, 0, 0};
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          Rgba c = colourAt((px + (sx + 0.5) / samples) / width, (py + (sy + 0.5) / samples) / height);
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};  // premultiplied
        }
      double n = samples * samples;
      double a = sum.a / n;
      auto byte = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
      uint8_t* p = &image.rgba[(static_cast<size_t>(py) * width + px) * 4];
      p[0] = byte(a > 0 ? sum.r / sum.a : 0);
      p[1] = byte(a > 0 ? sum.g / sum.a : 0);
      p[2] = byte(a > 0 ? sum.b / sum.a : 0);
      p[3] = byte(a);
    }
  return image;
}

namespace {

// A five-pointed star centred at (cx, cy), point up, outer radius r.
bool InStar(double x, double y, double cx, double cy, double r) {
  double dx = x - cx, dy = cy - y;
  double angle = std::atan2(dx, dy);  // 0 straight up
  double sector = 2 * pi / 5;
  double a = std::fmod(std::fabs(angle) + sector / 2, sector) - sector / 2;
  // The edge between an outer point (angle 0, r) and an inner corner (angle sector/2, r·0.45).
  double inner = r * 0.45;
  double ex = inner * std::sin(sector / 2), ey = inner * std::cos(sector / 2);
  double d = std::hypot(dx, dy);
  double px = d * std::sin(std::fabs(a)), py = d * std::cos(a);
  // Inside when on the centre's side of the line from (0, r) to (ex, ey).
  return (ex - 0) * (py - r) - (ey - r) * (px - 0) <= 0;
}

Image Star(std::string name, Rgba fill, Rgba rim) {
  return Paint(std::move(name), 128, 128, [=](double x, double y) -> Rgba {
    if (InStar(x, y, 0.5, 0.53, 0.40)) {
      double light = 0.85 + 0.3 * (0.5 - y);  // lighter at the top
      return {fill.r * light, fill.g * light, fill.b * light, fill.a};
    }
    if (InStar(x, y, 0.5, 0.53, 0.47)) return rim;
    return {0, 0, 0, 0};
  });
}

Image WaypointIcon() {
  return Paint("waypoint_icon", 64, 64, [](double x, double y) -> Rgba {
    double d = std::hypot(x - 0.5, y - 0.5);
    if (std::fabs(x - 0.5) + std::fabs(y - 0.5) < 0.2) return {1, 1, 1, 1};
    if (d > 0.34 && d < 0.44) return {1, 1, 1, 1};
    if (d <= 0.34) return {0, 0, 0, 0.35};
    return {0, 0, 0, 0};
  });
}

Image WaypointArrow() {
  return Paint("waypoint_arrow", 64, 64, [](double x, double y) -> Rgba {
    double dx = std::fabs(x - 0.5);
    bool head = y > 0.08 && y < 0.55 && dx < (y - 0.08) * 0.9;
    bool shaft = y >= 0.5 && y < 0.92 && dx < 0.12;
    return head || shaft ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 0};
  });
}

// Newest at the left (u = 0), fading to nothing at the right; soft along both long edges.
Image Trail() {
  return Paint("trail", 64, 16, [](double x, double y) -> Rgba {
    double edge = std::sin(pi * y);
    return {1, 1, 1, std::pow(1 - x, 1.5) * edge};
  });
}

Image Banner(int slot, Rgba top, Rgba bottom, int emblem) {
  return Paint("banner_" + std::to_string(slot), 512, 128, [=](double x, double y) -> Rgba {
    double ex = (x - 0.14) * 4, ey = y - 0.5;  // the emblem's square at the left
    bool mark = emblem == 0   ? InStar(x * 4, y, 0.56, 0.53, 0.4)
                : emblem == 1 ? std::hypot(ex, ey) < 0.36 && std::hypot(ex - 0.12, ey + 0.08) > 0.22
                              : std::fabs(ex) < (ey + 0.38) * 0.7 && ey < 0.32;
    if (mark) return {1, 1, 1, 1};
    // The right part stays plain: the game's title and tagline are labels over it.
    double t = y;
    bool border = x < 0.008 || x > 0.992 || y < 0.03 || y > 0.97;
    if (border) return {1, 1, 1, 0.6};
    return {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1};
  });
}

// The web page's icon: the game's star on a tile of the loading screen's night colour, lighter
// towards the top, filling the square (a phone cuts its own shape from it). The star keeps inside
// the middle four fifths, which every cut leaves.
Image Icon(std::string name, int size) {
  constexpr Rgba fill{1, 0.8, 0.15, 1}, rim{0.45, 0.25, 0.02, 1};
  constexpr Rgba top{0.13, 0.15, 0.24, 1}, bottom{0.04, 0.05, 0.06, 1};
  return Paint(std::move(name), size, size, [=](double x, double y) -> Rgba {
    if (InStar(x, y, 0.5, 0.53, 0.34)) {
      double light = 0.85 + 0.3 * (0.5 - y);
      return {fill.r * light, fill.g * light, fill.b * light, 1};
    }
    if (InStar(x, y, 0.5, 0.53, 0.39)) return rim;
    return {top.r + (bottom.r - top.r) * y, top.g + (bottom.g - top.g) * y, top.b + (bottom.b - top.b) * y, 1};
  });
}

}  // namespace

std::vector<Image> MakePageIcons() {
  // Android's home screen and splash ask for 192 and 512 pixels, iOS's for 180.
  return {Icon("icon-180", 180), Icon("icon-192", 192), Icon("icon-512", 512)};
}

std::vector<Image> MakeTextures() {
  return {
      Star("star", {1, 0.8, 0.15, 1}, {0.45, 0.25, 0.02, 1}),
      Star("star_empty", {0.35, 0.35, 0.4, 0.6}, {0.1, 0.1, 0.12, 0.6}),
      WaypointIcon(),
      WaypointArrow(),
      Trail(),
      Banner(0, {0.95, 0.45, 0.15, 1}, {0.6, 0.12, 0.1, 1}, 0),
      Banner(1, {0.2, 0.6, 0.95, 1}, {0.05, 0.2, 0.5, 1}, 1),
      Banner(2, {0.35, 0.8, 0.35, 1}, {0.08, 0.35, 0.15, 1}, 2),
  };
}

}  // namespace make_textures
