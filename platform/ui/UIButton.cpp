#include "platform/ui/UIButton.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UIRect.h"

namespace sg {

void UIButton::Press() {
  if (pressed) return;
  pressed = true;
  Call(onPress);
}

void UIButton::Release() {
  if (!pressed) return;
  pressed = false;
  Call(onRelease);
}

void UIButton::OnDisable() { Release(); }

void UIButton::Start() {
  if (!GetComponent<UIRect>())
    GetWorld().log.Error("UIButton on \"{}\": the object has no UIRect, so the button cannot be pressed",
                         Owner().Path());
  CheckBinding(onPress);
  CheckBinding(onRelease);
}

bool UIButton::CheckBinding(const std::string& method) const {
  if (method.empty()) return true;
  Log& log = GetWorld().log;
  if (!target) {
    log.Error("UIButton on \"{}\": no target for \"{}\"", Owner().Path(), method);
    return false;
  }
  const MethodInfo* m = target->Type().FindMethod(method);
  if (!m) {
    log.Error("UIButton on \"{}\": {} has no method \"{}\"", Owner().Path(), target->Type().name, method);
    return false;
  }
  if (m->arity == 1 && !argument) {
    log.Error("UIButton on \"{}\": {}.{} takes {}, but no argument is set", Owner().Path(), target->Type().name, method,
              m->argument.Describe());
    return false;
  }
  return true;
}

void UIButton::Call(const std::string& method) {
  if (method.empty() || !target) return;
  const MethodInfo* m = target->Type().FindMethod(method);
  if (!m) return;  // reported at start
  Value arg;
  if (m->arity == 1) arg = Value(ObjectRefValue{argument});
  std::string error;
  if (!m->call(*target, arg, &error))
    GetWorld().log.Error("UIButton on \"{}\": {}.{}: {}", Owner().Path(), target->Type().name, method, error);
}

SG_COMPONENT(UIButton, Behaviour) {
  t.Field("target", &UIButton::target);
  t.Field("onPress", &UIButton::onPress);
  t.Field("onRelease", &UIButton::onRelease);
  t.Field("argument", &UIButton::argument);
  t.Field("color", &UIButton::color);
  t.Property("pressed", &UIButton::IsPressed);
}

}  // namespace sg
