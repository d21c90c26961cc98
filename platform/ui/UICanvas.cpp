#include "platform/ui/UICanvas.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRect.h"

namespace sg {

float UICanvas::ScaleFactor() const {
  const Input& input = GetWorld().input;
  // Without a positive reference size there is nothing to divide by, so reference pixels count as
  // screen pixels.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // The short sides match, so a control keeps its size in a thumb's terms on a portrait phone
  // and a wide one alike; layouts anchor to the screen's edges and corners for the rest.
  float screenShort = static_cast<float>(std::min(input.ScreenWidth(), input.ScreenHeight()));
  // With a 1280 by 720 reference, a 1080 by 2400 screen gives 1080 / 720 = 1.5.
  return screenShort / std::min(referenceResolution.x, referenceResolution.y);
}

Rect UICanvas::ScreenRect() const {
  const Input& input = GetWorld().input;
  return {0, 0, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

UIControl* UICanvas::ControlAt(Vector2 screenPoint) const {
  UIControl* top = nullptr;
  for (UIControl* c : Owner().GetComponentsInChildren<UIControl>()) {
    const UIRect* rect = c->GetComponent<UIRect>();
    if (c->IsActiveAndEnabled() && rect && rect->Canvas() == this && c->TouchRect().Contains(screenPoint)) top = c;
  }
  return top;
}

UIButton* UICanvas::ButtonAt(Vector2 screenPoint) const { return dynamic_cast<UIButton*>(ControlAt(screenPoint)); }

void UICanvas::Update() {
  // An overlay over the game (a full-screen ad) has the fingers: nothing here stays held.
  if (GetWorld().input.IsTaken()) return ReleaseAll();
  // Controls that went out of play keep no finger; the finger stays down, on nothing.
  std::vector<UIControl*> gone;
  for (Hold& h : holds)
    if (h.control && !h.control->IsActiveAndEnabled()) {
      gone.push_back(h.control.Get());
      h.control = nullptr;
    }
  for (UIControl* c : gone)
    if (!IsHeld(c)) c->PointerCancel();
  const Input& input = GetWorld().input;
  for (const Touch& t : input.Touches()) {
    if (t.phase == TouchPhase::Began) PointerDown(t.fingerId, t.position);
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary)
      PointerMoved(t.fingerId, t.position, t.phase == TouchPhase::Moved);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) PointerUp(t.fingerId, t.position);
  }
  if (input.GetKeyDown("Mouse0")) PointerDown(mousePointer, input.PointerPosition());
  if (input.GetKey("Mouse0") && !input.GetKeyDown("Mouse0")) {
    Vector2 at = input.PointerPosition();
    auto held = std::find_if(holds.begin(), holds.end(), [](const Hold& h) { return h.pointer == mousePointer; });
    PointerMoved(mousePointer, at, held != holds.end() && held->at != at);
  }
  if (input.GetKeyUp("Mouse0")) PointerUp(mousePointer, input.PointerPosition());
}

void UICanvas::OnDisable() { ReleaseAll(); }

void UICanvas::ReleaseAll() {
  std::vector<Hold> released = std::move(holds);
  holds.clear();
  std::vector<UIControl*> cancelled;
  for (const Hold& h : released)
    if (UIControl* c = h.control.Get(); c && std::find(cancelled.begin(), cancelled.end(), c) == cancelled.end()) {
      cancelled.push_back(c);
      c->PointerCancel();
    }
}

bool UICanvas::IsHeld(const UIControl* control) const {
  return std::any_of(holds.begin(), holds.end(), [&](const Hold& h) { return h.control == control; });
}

void UICanvas::PointerDown(int pointer, Vector2 at) {
  PointerUp(pointer, at);  // a finger that comes down again lets go of what it held
  holds.push_back({pointer, nullptr, at});
  if (UIControl* control = ControlAt(at)) Take(holds.back(), control);
}

void UICanvas::Take(Hold& hold, UIControl* control) {
  bool first = !IsHeld(control);
  hold.control = control;
  if (first) control->PointerDown(hold.at);
}

void UICanvas::PointerMoved(int pointer, Vector2 at, bool slid) {
  auto it = std::find_if(holds.begin(), holds.end(), [&](const Hold& h) { return h.pointer == pointer; });
  if (it == holds.end()) return;
  it->at = at;
  // A button is held by the finger on it: a thumb that slides off lets go, and one that slides
  // onto a hold button (a pad's, the jump) takes it. Sliders and panels keep their finger.
  UIControl* held = it->control.Get();
  UIButton* button = dynamic_cast<UIButton*>(held);
  if (!held || (button && !button->TouchRect().Contains(at))) {
    it->control = nullptr;
    if (button && !IsHeld(button)) button->PointerLeave();
    // A finger at rest does not take a button that appears under it (the pads back after a pause).
    if (UIButton* next = dynamic_cast<UIButton*>(ControlAt(at)); slid && next && next->HoldsWhilePressed())
      Take(*it, next);
    return;
  }
  // The control follows the first of its fingers.
  auto first = std::find_if(holds.begin(), holds.end(), [&](const Hold& h) { return h.control == it->control; });
  if (first == it) it->control->PointerDrag(at);
}

void UICanvas::PointerUp(int pointer, Vector2 at) {
  auto it = std::find_if(holds.begin(), holds.end(), [&](const Hold& h) { return h.pointer == pointer; });
  if (it == holds.end()) return;
  UIControl* control = it->control.Get();
  holds.erase(it);
  if (control && !IsHeld(control)) control->PointerUp(at);
}

SG_COMPONENT(UICanvas, Behaviour) {
  t.Field("referenceResolution", &UICanvas::referenceResolution);
  t.Field("pressSource", &UICanvas::pressSource);
  t.Field("pressSound", &UICanvas::pressSound);
}

}  // namespace sg
