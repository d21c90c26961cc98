/*
 * Finds a widget's place on the screen from its nearest ancestor with a UIRect, or from the whole
 * screen if none lies below the canvas.
 */
#include "platform/ui/UIRect.h"

#include "platform/core/Register.h"
#include "platform/ui/UICanvas.h"

namespace sg {

UICanvas* UIRect::Canvas() const { return GetComponentInParent<UICanvas>(); }

Rect UIRect::ScreenRect() const {
  UICanvas* canvas = Canvas();
  if (!canvas) return {};
  Rect parent = canvas->ScreenRect();
  for (const Transform* t = GetTransform().Parent(); t && &t->Owner() != &canvas->Owner(); t = t->Parent())
    if (const UIRect* r = t->Owner().GetComponent<UIRect>()) {
      // The ancestor resolves its own parents by the same call, so the walk can stop here.
      parent = r->ScreenRect();
      break;
    }
  float scale = canvas->ScaleFactor();
  Vector2 pixels = size * scale;
  // With scale 1 in a 1280 by 720 parent at the origin, anchor and pivot (1, 0), position (-20,
  // 20) and size 100 by 100 give the corner (1160, 20).
  Vector2 corner =
      Vector2{parent.x, parent.y} + anchor * Vector2{parent.width, parent.height} + position * scale - pivot * pixels;
  return {corner.x, corner.y, pixels.x, pixels.y};
}

SG_COMPONENT(UIRect, Component) {
  t.Field("anchor", &UIRect::anchor);
  t.Field("pivot", &UIRect::pivot);
  t.Field("position", &UIRect::position);
  t.Field("size", &UIRect::size).Range(0, maxLength);
}

}  // namespace sg
