#pragma once
#include <string>

#include "platform/ui/UIBinding.h"
#include "platform/ui/UIControl.h"

namespace sg {

// A horizontal slider with a value from 0 (left end) to 1 (right end). A finger or the mouse
// that comes down on it sets the value under it and drags it while held. Every change of the
// value, by the pointer or by SetValue, calls `onChange` on `target` (see UIBinding: without
// arguments a one-parameter method receives the new value).
class UISlider : public UIControl {
 public:
  Ref<Component> target;
  std::string onChange;
  ValueList arguments;
  Color color{1, 1, 1, 1};  // the filled part and the handle, for drawing

  float GetValue() const { return value; }
  void SetValue(float v);  // clamped to 0 to 1
  void SetValueWithoutNotify(float v);
  bool IsDragged() const { return dragged; }

  // Runs when the slider first takes part in a frame; its target exists by then.
  void Start() override;
  void PointerDown(Vector2 at) override;
  void PointerDrag(Vector2 at) override;
  void PointerUp(Vector2 at) override;
  void PointerCancel() override { dragged = false; }
  // The track and the knob, which hangs half its width over either end.
  Rect TouchRect() const override;
  static constexpr float knobRadius = 0.5f;  // of the track's height, as drawn while dragged

  bool CheckBindings(std::string* error) const;

 private:
  UIBinding Binding() const { return {target, onChange, arguments}; }
  float ValueAt(Vector2 at) const;

  float value = 0;
  bool dragged = false;
};

}  // namespace sg
