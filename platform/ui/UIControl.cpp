/*
 * Ties a control to the UIRect on its own object for hit tests and its default touch area.
 */
#include "platform/ui/UIControl.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UIRect.h"

namespace sg {

bool UIControl::Contains(Vector2 screenPoint) const {
  const UIRect* rect = GetComponent<UIRect>();
  return rect && rect->ScreenRect().Contains(screenPoint);
}

Rect UIControl::TouchRect() const {
  const UIRect* rect = GetComponent<UIRect>();
  return rect ? rect->ScreenRect() : Rect{};
}

// The result lets a caller stop, but a control without a UIRect is harmlessly passed over by
// UICanvas::ControlAt.
bool UIControl::CheckRect() const {
  if (GetComponent<UIRect>()) return true;
  GetWorld().log.Error("{} on \"{}\": the object has no UIRect, so it cannot be touched", Type().name, Owner().Path());
  return false;
}

SG_COMPONENT(UIControl, Behaviour) {}

}  // namespace sg
