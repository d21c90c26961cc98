/*
 * Keeps an on/off state, shows it by switching the checkmark object, and reports changes through
 * the binding. Setting the registered property updates the checkmark without a call; the
 * registered method also notifies.
 */
#include "platform/ui/UIToggle.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

void UIToggle::SetIsOn(bool value) {
  if (isOn == value) return;
  // State and checkmark are up to date before the bound method runs, so it can read them.
  SetIsOnWithoutNotify(value);
  Value v(isOn);
  Binding().Call(*this, &v);
}

void UIToggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  ShowCheckmark();
}

void UIToggle::ShowCheckmark() const {
  if (checkmark) checkmark->SetActive(isOn);
}

void UIToggle::Start() {
  CheckRect();
  // Brings the checkmark in line with the starting state, even if the state was never set.
  ShowCheckmark();
  std::string error;
  Value v(isOn);
  if (!Binding().Check(&v, &error)) GetWorld().log.Error("UIToggle on \"{}\": {}", Owner().Path(), error);
}

void UIToggle::PointerUp(Vector2 at) {
  // A finger that slides off before lifting leaves the toggle as it was.
  if (Contains(at)) SetIsOn(!isOn);
}

bool UIToggle::CheckBindings(std::string* error) const {
  Value v(isOn);
  return Binding().Check(&v, error, UIBinding::Target::MayComeLater);
}

SG_COMPONENT(UIToggle, UIControl) {
  t.Property("isOn", &UIToggle::IsOn, &UIToggle::SetIsOnWithoutNotify);
  t.Field("target", &UIToggle::target);
  t.Field("onChange", &UIToggle::onChange);
  t.Field("arguments", &UIToggle::arguments);
  t.Field("checkmark", &UIToggle::checkmark);
  t.Field("color", &UIToggle::color);
  t.Method("SetIsOn", &UIToggle::SetIsOn);
  t.Check(&UIToggle::CheckBindings);
}

}  // namespace sg
