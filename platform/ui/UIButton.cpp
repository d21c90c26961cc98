/*
 * Turns pointer calls into calls of the bound methods, with the pressed flag pairing each release
 * to a press. Bindings are checked twice: CheckBindings lets a missing target pass, while Start
 * requires it.
 */
#include "platform/ui/UIButton.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UICanvas.h"

namespace sg {

void UIButton::Press() {
  if (pressed) return;
  pressed = true;
  if (const UICanvas* canvas = GetComponentInParent<UICanvas>(); canvas && canvas->pressSource)
    if (const auto& sound = pressSound ? pressSound : canvas->pressSound) canvas->pressSource->PlayOneShot(sound);
  Binding(onPress).Call(*this, nullptr);
}

void UIButton::Release() {
  if (!pressed) return;
  // Cleared before the call, so an onRelease method that disables this button does not run a
  // second time through OnDisable.
  pressed = false;
  Binding(onRelease).Call(*this, nullptr);
}

void UIButton::PointerLeave() {
  // For a click the flag is dropped without calling onRelease; a later Release then does nothing,
  // and the next Press is accepted.
  if (!HoldsWhilePressed())
    pressed = false;
  else
    Release();
}

void UIButton::OnDisable() { Release(); }

void UIButton::Start() {
  CheckRect();
  std::string error;
  // A bad binding is logged without stopping, so both names get their own error.
  for (const std::string* method : {&onPress, &onRelease})
    if (!Binding(*method).Check(nullptr, &error)) GetWorld().log.Error("UIButton on \"{}\": {}", Owner().Path(), error);
}

bool UIButton::CheckBindings(std::string* error) const {
  return Binding(onPress).Check(nullptr, error, UIBinding::Target::MayComeLater) &&
         Binding(onRelease).Check(nullptr, error, UIBinding::Target::MayComeLater);
}

SG_COMPONENT(UIButton, UIControl) {
  t.Field("target", &UIButton::target);
  t.Field("onPress", &UIButton::onPress);
  t.Field("onRelease", &UIButton::onRelease);
  t.Field("arguments", &UIButton::arguments);
  t.Field("color", &UIButton::color);
  t.Field("pressSound", &UIButton::pressSound);
  t.Property("pressed", &UIButton::IsPressed);
  t.Check(&UIButton::CheckBindings);
}

}  // namespace sg
