#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/ui/UIBinding.h"
#include "platform/ui/UIControl.h"

namespace sg {

// A screen button (it needs a UIRect on its object and a UICanvas above it). When pressed it
// calls the method named `onPress` on `target`, when released the one named `onRelease`; an
// empty name calls nothing. Both calls pass `arguments`, one per parameter of the method
// (see UIBinding). A button that goes out of play while held (its object hidden, the button
// disabled) is released, so no control stays held without a finger on it. A press plays
// `pressSound` (or else its canvas's) through its canvas's press source. A binding that
// cannot be made fails the scene's load; one made in code is an error on the log at start.
class UIButton : public UIControl {
 public:
  Ref<Component> target;  // a component: reference it by the component's id in scene files
  std::string onPress;
  std::string onRelease;
  ValueList arguments;
  Color color{1, 1, 1, 1};  // the button's face, for drawing
  std::shared_ptr<AudioClip> pressSound;

  bool IsPressed() const { return pressed; }
  // A hold button (bound on press: a pad's, the jump) acts while a finger is on it, so a finger
  // that slides onto it takes it; a click (bound only on release) acts when a finger that came
  // down on it lifts there.
  bool HoldsWhilePressed() const { return !onPress.empty(); }
  // Called by the canvas; a press of a pressed button or a release of a free one does nothing.
  void Press();
  void Release();

  // Runs when the button first takes part in a frame; its target exists by then.
  void Start() override;
  void OnDisable() override;
  void PointerDown(Vector2) override { Press(); }
  void PointerUp(Vector2) override { Release(); }
  void PointerCancel() override { Release(); }
  // The last finger slid off. A hold button is released; a click is called off, as a finger that
  // slides off a menu button has changed its mind.
  void PointerLeave();

  bool CheckBindings(std::string* error) const;

 private:
  UIBinding Binding(const std::string& method) const { return {target, method, arguments}; }

  bool pressed = false;
};

}  // namespace sg
