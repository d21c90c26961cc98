#pragma once
#include <array>

struct ImFont;

namespace sg {
class World;
}

namespace sg::app {

// Frame times of the last second or so, for the overlay and the closing line of automated runs.
class FrameStats {
 public:
  void Add(float seconds);
  float Mean() const;  // over the kept frames
  float Worst() const;

 private:
  std::array<float, 120> times{};
  int count = 0, next = 0;
};

// F3: frames per second, frame time, the scene, and the hero's states read through reflection.
class DebugOverlay {
 public:
  bool visible = false;
  void Draw(const World& world, const FrameStats& stats, ImFont* font) const;
};

}  // namespace sg::app
