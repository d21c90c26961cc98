#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sg {

// What a widget calls: the reflected method `method` of `target` with `arguments`, any
// reflected values written in the scene (true, 3, 0.5, "EnableOptions", {"ref": 12}), one per
// parameter: Options("Back"), ShowAd(true), SelectEasy(easy, med, hard). A widget with a value
// of its own (a toggle's on/off, a slider's value) passes it to a one-parameter method bound
// without arguments. An empty method name calls nothing.
struct UIBinding {
  Ref<Component> target;
  std::string method;
  ValueList arguments;

  // Whether the call can be made: a target, a method of that name, and arguments that fit its
  // parameters. `ownValue` is the widget's value, or null for a widget without one. When loading,
  // a missing target passes: a prefab's widgets get theirs from the instance or from code.
  enum class Target { Required, MayComeLater };
  bool Check(const Value* ownValue, std::string* error, Target target = Target::Required) const;
  // Makes the call; a failure is an error on `widget`'s world log.
  void Call(const Component& widget, const Value* ownValue) const;

 private:
  ValueList ArgumentsFor(const MethodInfo& m, const Value* ownValue) const;
};

}  // namespace sg
