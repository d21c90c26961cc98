#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace make_textures {
namespace {

constexpr int side = 128;
constexpr double pi = 3.14159265358979323846;
constexpr double stroke = 0.055;  // half the width of a line, of the icon's side
constexpr Rgba white{1, 1, 1, 1};
constexpr Rgba clear{0, 0, 0, 0};

struct Point {
  double x, y;
};

double SegmentDistance(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool OnLine(Point p, Point a, Point b, double half = stroke) { return SegmentDistance(p, a, b) <= half; }

// Inside the triangle a, b, c (either winding).
bool InTriangle(Point p, Point a, Point b, Point c) {
  auto side = [](Point p, Point a, Point b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
  double d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
  bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// On a ring of radius r about c, between the angles from and to (radians, 0 to the right, growing
// clockwise on screen, since y runs down).
bool OnArc(Point p, Point c, double r, double from, double to, double half = stroke) {
  double angle = std::atan2(p.y - c.y, p.x - c.x);
  while (angle < from) angle += 2 * pi;
  return angle <= to && std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) <= half;
}

Image Icon(const std::string& name, bool (*shape)(Point)) {
  return Paint("icon_" + name, side, side, [shape](double x, double y) { return shape({x, y}) ? white : clear; });
}

// A pad arrow: a broad head pointing up, turned for the other three.
bool ArrowUp(Point p) {
  return InTriangle(p, {0.5, 0.2}, {0.18, 0.62}, {0.82, 0.62}) || OnLine(p, {0.5, 0.5}, {0.5, 0.8}, 0.1);
}
bool ArrowDown(Point p) { return ArrowUp({p.x, 1 - p.y}); }
bool ArrowLeft(Point p) { return ArrowUp({p.y, p.x}); }
bool ArrowRight(Point p) { return ArrowUp({p.y, 1 - p.x}); }

// A blade from the lower left to the upper right, with its guard and grip.
bool Sword(Point p) {
  return InTriangle(p, {0.36, 0.56}, {0.44, 0.64}, {0.84, 0.16}) || OnLine(p, {0.26, 0.5}, {0.5, 0.74}) ||
         OnLine(p, {0.36, 0.64}, {0.18, 0.82}, 0.06);
}

// Three slashes.
bool Attack(Point p) {
  for (double shift : {-0.2, 0.0, 0.2})
    if (OnArc(p, {0.5 + shift - 0.55, 0.5 - shift + 0.55}, 0.72, -0.5 * pi + 0.25, -0.5 * pi + 1.25, 0.045))
      return true;
  return false;
}

// Hands up to a ledge: the ledge above and an arrow rising toward it.
bool Pull(Point p) {
  return OnLine(p, {0.16, 0.22}, {0.84, 0.22}, 0.06) || InTriangle(p, {0.5, 0.34}, {0.28, 0.58}, {0.72, 0.58}) ||
         OnLine(p, {0.5, 0.55}, {0.5, 0.84}, 0.08);
}

// A leap: an arc over the ground, its head at the landing.
bool Jump(Point p) {
  return OnLine(p, {0.12, 0.84}, {0.88, 0.84}, 0.04) || OnArc(p, {0.5, 0.72}, 0.32, pi + 0.2, 2 * pi - 0.55) ||
         InTriangle(p, {0.84, 0.74}, {0.66, 0.56}, {0.92, 0.5});
}

bool Pause(Point p) {
  return (std::fabs(p.x - 0.36) < 0.08 || std::fabs(p.x - 0.64) < 0.08) && p.y > 0.22 && p.y < 0.78;
}

// Round again: most of a ring with its arrow head.
bool Retry(Point p) {
  return OnArc(p, {0.5, 0.52}, 0.28, -0.35 * pi, 1.35 * pi) || InTriangle(p, {0.62, 0.1}, {0.62, 0.38}, {0.84, 0.26});
}

bool Next(Point p) {
  return InTriangle(p, {0.22, 0.2}, {0.22, 0.8}, {0.66, 0.5}) ||
         (std::fabs(p.x - 0.76) < 0.07 && p.y > 0.2 && p.y < 0.8);
}

// The menu: three lines.
bool Menu(Point p) {
  for (double y : {0.3, 0.5, 0.7})
    if (OnLine(p, {0.22, y}, {0.78, y}, 0.06)) return true;
  return false;
}

}  // namespace

std::vector<Image> MakeIcons() {
  return {
      Icon("up", ArrowUp),  Icon("down", ArrowDown), Icon("left", ArrowLeft), Icon("right", ArrowRight),
      Icon("sword", Sword), Icon("attack", Attack),  Icon("pull", Pull),      Icon("jump", Jump),
      Icon("pause", Pause), Icon("retry", Retry),    Icon("next", Next),      Icon("menu", Menu),
  };
}

}  // namespace make_textures
