#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace sg {

// A texture or a text drawn straight onto the screen where its object's world position puts it,
// read as viewport coordinates: x and y from 0 (left, bottom) to 1 (right, top), z the draw
// order (higher over lower; ties in creation order). No canvas is needed. Waypoint widgets are
// made of these.
class ScreenElement : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  Vector2 pixelOffset{0, 0};  // from the position, in pixels

  Vector2 ViewportPosition() const;
  float DrawOrder() const;
  // Centred on the position (plus the offset), in screen pixels with the origin at the bottom left.
  virtual Rect ScreenRect() const = 0;

  // The enabled elements on active objects, bottom first.
  static std::vector<const ScreenElement*> InDrawOrder(const World& world);
};

class ScreenTexture : public ScreenElement {
 public:
  std::shared_ptr<Texture> texture;
  Vector2 size{64, 64};  // pixels
  Rect ScreenRect() const override;
};

class ScreenText : public ScreenElement {
 public:
  std::string text;
  float fontSize = 24;  // pixels
  // The text's box is measured by whoever draws it; this is a box the height of one line, as
  // wide as a plain estimate of the text, for tests and hit boxes.
  Rect ScreenRect() const override;
};

}  // namespace sg
