/*
 * Looks the method up by name on the target's type for every check and call, so nothing is cached.
 * Check and Call build their arguments through the same helper, so what was checked is what gets
 * passed.
 */
#include "platform/ui/UIBinding.h"

#include <fmt/format.h>

#include "platform/core/World.h"

namespace sg {

ValueList UIBinding::ArgumentsFor(const MethodInfo& m, const Value* ownValue) const {
  // Arguments written in the binding win over the widget's own value, which is passed only to a
  // method with exactly one parameter.
  if (arguments.empty() && m.Arity() == 1 && ownValue) return {*ownValue};
  return arguments;
}

bool UIBinding::Check(const Value* ownValue, std::string* error, Target need) const {
  // An empty name passes even when a target is required. `error` is written only on failure.
  if (method.empty() || (!target && need == Target::MayComeLater)) return true;
  if (!target) {
    *error = fmt::format("no target for \"{}\"", method);
    return false;
  }
  const MethodInfo* m = target->Type().FindMethod(method);
  if (!m) {
    *error = fmt::format("{} has no method \"{}\"", target->Type().name, method);
    return false;
  }
  std::string why;
  if (!m->accepts(ArgumentsFor(*m, ownValue), &why)) {
    std::string wanted;
    for (const ValueShape& p : m->parameters) wanted += (wanted.empty() ? "" : ", ") + p.Describe();
    *error = fmt::format("{}.{}({}): {}", target->Type().name, method, wanted, why);
    return false;
  }
  return true;
}

void UIBinding::Call(const Component& widget, const Value* ownValue) const {
  // A missing target is skipped without a log entry here.
  if (method.empty() || !target) return;
  const MethodInfo* m = target->Type().FindMethod(method);
  if (!m) return;  // reported when the widget was loaded or started
  std::string error;
  if (!m->call(*target, ArgumentsFor(*m, ownValue), &error))
    widget.GetWorld().log.Error("{} on \"{}\": {}.{}: {}", widget.Type().name, widget.Owner().Path(),
                                target->Type().name, method, error);
}

}  // namespace sg
