#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIControl.h"

namespace sg {

// A texture drawn into its object's UIRect, tinted by `color` (alpha included) and turned by
// `rotation` degrees clockwise on screen about the rect's pivot. Without a texture it is a
// plain rectangle of its colour.
class UIImage : public Component {
 public:
  std::shared_ptr<Texture> texture;
  Color color{1, 1, 1, 1};
  float rotation = 0;
};

// A panel: a background (colour, optionally a texture) behind the widgets below it, which
// also takes the touches that land on it, so controls underneath stay untouched while it shows
// (the pause, death and level-complete panels).
class UIPanel : public UIControl {
 public:
  std::shared_ptr<Texture> texture;
  Color color{0, 0, 0, 0.6f};

  void PointerDown(Vector2) override {}
};

}  // namespace sg
