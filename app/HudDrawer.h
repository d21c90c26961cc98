#pragma once

struct ImFont;

namespace sg {
class World;
}

namespace sg::app {

// Draws the on-screen widgets of every canvas in play (buttons, labels, panels) in screen space,
// over the scene, at the size the canvas gives them for this screen.
class HudDrawer {
 public:
  // `pixelsPerPoint`: screen pixels per drawing unit (above 1 on high-density screens).
  void Draw(const World& world, ImFont* font, float pixelsPerPoint) const;
};

}  // namespace sg::app
