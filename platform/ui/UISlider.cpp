/*
 * Turns pointer positions into a value from 0 to 1 and reports changes. Pointer input and SetValue
 * share one path: it stores through SetValueWithoutNotify, then calls the binding if the stored
 * value differs from before. The registered `value` property takes the silent path instead.
 */
#include "platform/ui/UISlider.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UIRect.h"

namespace sg {

void UISlider::SetValue(float v) {
  float before = value;
  SetValueWithoutNotify(v);
  if (value == before) return;
  sg::Value now(value);
  Binding().Call(*this, &now);
}

void UISlider::SetValueWithoutNotify(float v) {
  if (std::isfinite(v)) value = Clamp01(v);
}

float UISlider::ValueAt(Vector2 at) const {
  const UIRect* rect = GetComponent<UIRect>();
  Rect r = rect ? rect->ScreenRect() : Rect{};
  // A track without width gives back the current value, so SetValue sees no change. Results
  // outside 0 to 1 are clamped by the setter.
  return r.width > 0 ? (at.x - r.x) / r.width : value;
}

Rect UISlider::TouchRect() const {
  Rect r = UIControl::TouchRect();
  // A track 20 high reaches 10 past either end; ValueAt still measures the bare track, so a touch
  // there gives 0 or 1.
  float reach = r.height * knobRadius;
  return {r.x - reach, r.y, r.width + 2 * reach, r.height};
}

void UISlider::Start() {
  CheckRect();
  std::string error;
  sg::Value v(value);
  if (!Binding().Check(&v, &error)) GetWorld().log.Error("UISlider on \"{}\": {}", Owner().Path(), error);
}

void UISlider::PointerDown(Vector2 at) {
  dragged = true;
  SetValue(ValueAt(at));
}

void UISlider::PointerDrag(Vector2 at) {
  if (dragged) SetValue(ValueAt(at));
}

void UISlider::PointerUp(Vector2 at) {
  PointerDrag(at);
  dragged = false;
}

bool UISlider::CheckBindings(std::string* error) const {
  sg::Value v(value);
  return Binding().Check(&v, error, UIBinding::Target::MayComeLater);
}

SG_COMPONENT(UISlider, UIControl) {
  t.Property("value", &UISlider::GetValue, &UISlider::SetValueWithoutNotify);
  t.Field("target", &UISlider::target);
  t.Field("onChange", &UISlider::onChange);
  t.Field("arguments", &UISlider::arguments);
  t.Field("color", &UISlider::color);
  t.Property("dragged", &UISlider::IsDragged);
  t.Method("SetValue", &UISlider::SetValue);
  t.Check(&UISlider::CheckBindings);
}

}  // namespace sg
