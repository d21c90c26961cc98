#pragma once
#include "app/GuiTextures.h"
#include "platform/math/Math.h"

struct ImFont;

namespace sg {
class World;
}

namespace sg::app {

// Draws, over the scene and in this order: the widgets of every canvas in play (panels, images,
// buttons, toggles, sliders, labels) at the size the canvas gives them for this screen; the
// screen-space elements in their draw order; and what OnGUI drew this frame (the ad service's
// house ad among it).
class HudDrawer {
 public:
  // `pixelsPerPoint`: screen pixels per drawing unit (above 1 on high-density screens).
  void Draw(const World& world, ImFont* font, float pixelsPerPoint);

 private:
  GuiTextures textures;
};

}  // namespace sg::app
