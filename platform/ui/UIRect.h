#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

class UICanvas;

// A widget's place on the screen, relative to the rectangle of its nearest parent UIRect, or to
// the whole screen when there is none: the widget's `pivot` point (0 to 1 of its own size) sits
// at `anchor` (0 to 1 of the parent rectangle, (0, 0) at the bottom left), moved by `position`.
// `position` and `size` are in the reference pixels of the canvas above it, so a layout made for
// one screen keeps its proportions on another.
class UIRect : public Component {
 public:
  Vector2 anchor{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0, 0};
  Vector2 size{100, 100};

  // In screen pixels, origin bottom left; empty (zero size) when no canvas is above the widget.
  Rect ScreenRect() const;
  // The canvas on this object or the nearest one above it, or null.
  UICanvas* Canvas() const;
};

}  // namespace sg
