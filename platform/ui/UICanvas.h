#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

class UIButton;

// The root of an on-screen layout. Every frame it reads the touches and the mouse (button
// "Mouse0" at the pointer position) and presses the button under each finger that comes down;
// when that finger lifts, the button is released. Each finger holds its own button, so two pads
// work at once; a button held by two fingers is released when the last one lifts.
//
// Widgets below it are laid out in reference pixels (see UIRect): the canvas scales them by
// ScaleFactor(), which maps the reference resolution's short side onto the screen's short side.
class UICanvas : public Behaviour {
 public:
  static constexpr int mousePointer = -1;  // the mouse's pointer id beside the fingers' ids

  Vector2 referenceResolution{1280, 720};

  float ScaleFactor() const;
  Rect ScreenRect() const;  // the whole screen, in pixels
  // The button drawn on top (last in depth-first order) of those in play under the point, or null.
  UIButton* ButtonAt(Vector2 screenPoint) const;

  void Update() override;
  void OnDisable() override;

 private:
  struct Hold {
    int pointer;
    Ref<UIButton> button;
  };
  void PointerDown(int pointer, Vector2 at);
  void PointerUp(int pointer);
  bool IsHeld(const UIButton* button) const;

  std::vector<Hold> holds;
};

}  // namespace sg
