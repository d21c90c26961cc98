#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

// A screen button (it needs a UIRect on its object and a UICanvas above it). When pressed it
// calls the method named `onPress` on `target`, when released the one named `onRelease`; an
// empty name calls nothing. A method that takes one argument receives `argument`. A button that
// goes out of play while held (its object hidden, the button disabled) is released, so no
// control stays held without a finger on it.
class UIButton : public Behaviour {
 public:
  Ref<Component> target;  // a component: reference it by the component's id in scene files
  std::string onPress;
  std::string onRelease;
  Ref<Object> argument;
  Color color{1, 1, 1, 1};  // the button's face, for drawing

  bool IsPressed() const { return pressed; }
  // Called by the canvas; a press of a pressed button or a release of a free one does nothing.
  void Press();
  void Release();

  void Start() override;
  void OnDisable() override;

 private:
  void Call(const std::string& method);
  bool CheckBinding(const std::string& method) const;

  bool pressed = false;
};

}  // namespace sg
