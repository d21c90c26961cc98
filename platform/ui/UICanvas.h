#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

class AudioSource;
class UIButton;
class UIControl;

// The root of an on-screen layout. Every frame it reads the touches and the mouse (button
// "Mouse0" at the pointer position) and hands each finger that comes down to the control under
// it (a button is pressed, a slider starts to drag); when that finger lifts, the control lets
// go. A finger holds the button under it: one that slides off a button lets go of it, and one
// that slides onto a hold button (see UIButton) takes it; a slider keeps its finger while it drags.
// Each finger holds its own control, so two pads work at once; a control held by two fingers
// lets go when the last one lifts. While an overlay has taken the input (Input::Take) no control
// is held.
//
// Widgets below it are laid out in reference pixels (see UIRect): the canvas scales them by
// ScaleFactor(), which maps the reference resolution's short side onto the screen's short side.
class UICanvas : public Behaviour {
 public:
  static constexpr int mousePointer = -1;  // the mouse's pointer id beside the fingers' ids

  Vector2 referenceResolution{1280, 720};
  Ref<AudioSource> pressSource;           // plays the press sounds of the buttons below it
  std::shared_ptr<AudioClip> pressSound;  // for the buttons below it that bring none of their own

  float ScaleFactor() const;
  Rect ScreenRect() const;  // the whole screen, in pixels
  // The control drawn on top (last in depth-first order) of those in play under the point, or null.
  UIControl* ControlAt(Vector2 screenPoint) const;
  // The button under the point, or null (also when a panel over it takes the point).
  UIButton* ButtonAt(Vector2 screenPoint) const;

  void Update() override;
  void OnDisable() override;

 private:
  struct Hold {
    int pointer;
    Ref<UIControl> control;  // empty while the finger is on no control
    Vector2 at;
  };
  void PointerDown(int pointer, Vector2 at);
  void PointerMoved(int pointer, Vector2 at, bool slid);
  void PointerUp(int pointer, Vector2 at);
  bool IsHeld(const UIControl* control) const;
  void ReleaseAll();  // every control lets go of its fingers
  void Take(Hold& hold, UIControl* control);

  std::vector<Hold> holds;
};

}  // namespace sg
