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
// made of these. Sizes, font sizes and offsets are pixels of a screen whose short side is 720
// pixels, scaled by ScreenScale() to the screen at hand, as the canvases scale their widgets.
class ScreenElement : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  Vector2 pixelOffset{0, 0};  // from the position, in reference pixels

  static constexpr float referenceShortSide = 720;
  // Screen pixels per reference pixel: the screen's short side over 720.
  static float ScreenScale(const World& world);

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
  Vector2 size{64, 64};  // reference pixels
  Rect ScreenRect() const override;
};

class ScreenText : public ScreenElement {
 public:
  std::string text;
  float fontSize = 24;  // reference pixels
  float ScaledFontSize() const { return fontSize * ScreenScale(GetWorld()); }
  // The text's box is measured by whoever draws it; this is a box the height of one line, as
  // wide as a plain estimate of the text, for tests and hit boxes.
  Rect ScreenRect() const override;
};

}  // namespace sg
