#pragma once
#include <string>

#include "platform/ui/UIBinding.h"
#include "platform/ui/UIControl.h"

namespace sg {

// An on/off switch. A press that is released inside the toggle flips it; every change of the
// value, by the pointer or by SetIsOn, calls `onChange` on `target` (see UIBinding: without
// arguments a one-parameter method receives the new value). `checkmark`, when set, is shown
// while the toggle is on.
class UIToggle : public UIControl {
 public:
  Ref<Component> target;
  std::string onChange;
  ValueList arguments;
  Ref<SceneObject> checkmark;
  Color color{1, 1, 1, 1};  // the box, for drawing

  bool IsOn() const { return isOn; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  // Runs when the toggle first takes part in a frame: the checkmark follows the value.
  void Start() override;
  void PointerDown(Vector2) override {}
  void PointerUp(Vector2 at) override;

  bool CheckBindings(std::string* error) const;

 private:
  UIBinding Binding() const { return {target, onChange, arguments}; }
  void ShowCheckmark() const;

  bool isOn = false;
};

}  // namespace sg
