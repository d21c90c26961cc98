/*
 * Turns touches and the mouse into per-control events through `holds`, a list of which pointer has
 * which control, in the order they came down. A control hears of the first pointer down and the
 * last one up; those between change only the list. Update first drops holds on controls out of
 * play, then handles the touches, then the mouse. Hit testing and scaling read the screen size
 * afresh on each call.
 */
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
    // A control under a nested canvas belongs to that one and is skipped here. Each later match
    // replaces the one before, which leaves the topmost.
    if (c->IsActiveAndEnabled() && rect && rect->Canvas() == this && rect->ScreenRect().Contains(screenPoint)) top = c;
  }
  return top;
}

UIButton* UICanvas::ButtonAt(Vector2 screenPoint) const { return dynamic_cast<UIButton*>(ControlAt(screenPoint)); }

void UICanvas::Update() {
  // Controls that went out of play keep no finger.
  std::vector<Ref<UIControl>> gone;
  std::erase_if(holds, [&](const Hold& h) {
    if (h.control && h.control->IsActiveAndEnabled()) return false;
    gone.push_back(h.control);
    return true;
  });
  // The cancels wait until the erase is done, because control code must not run while the list is
  // being rearranged.
  for (const Ref<UIControl>& c : gone)
    if (c && !IsHeld(c.Get())) c->PointerCancel();
  const Input& input = GetWorld().input;
  for (const Touch& t : input.Touches()) {
    if (t.phase == TouchPhase::Began) PointerDown(t.fingerId, t.position);
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) PointerMoved(t.fingerId, t.position);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) PointerUp(t.fingerId, t.position);
  }
  if (input.GetKeyDown("Mouse0")) PointerDown(mousePointer, input.PointerPosition());
  // The frame of the press is left out, so it brings a PointerDown without a drag as well.
  if (input.GetKey("Mouse0") && !input.GetKeyDown("Mouse0")) PointerMoved(mousePointer, input.PointerPosition());
  if (input.GetKeyUp("Mouse0")) PointerUp(mousePointer, input.PointerPosition());
}

void UICanvas::OnDisable() {
  // The list is emptied before any control is told, so code run by a cancel finds nothing held.
  // `cancelled` keeps a control under two fingers from being told twice.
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
  UIControl* control = ControlAt(at);
  if (!control) return;
  // Has to be asked before the push, after which the control would count as held.
  bool first = !IsHeld(control);
  holds.push_back({pointer, control, at});
  if (first) control->PointerDown(at);
}

void UICanvas::PointerMoved(int pointer, Vector2 at) {
  auto it = std::find_if(holds.begin(), holds.end(), [&](const Hold& h) { return h.pointer == pointer; });
  if (it == holds.end() || !it->control) return;
  it->at = at;
  // The control follows the first of its fingers.
  auto first = std::find_if(holds.begin(), holds.end(), [&](const Hold& h) { return h.control == it->control; });
  if (first == it) it->control->PointerDrag(at);
}

void UICanvas::PointerUp(int pointer, Vector2 at) {
  auto it = std::find_if(holds.begin(), holds.end(), [&](const Hold& h) { return h.pointer == pointer; });
  if (it == holds.end()) return;
  // Copied out because the erase invalidates `it`; IsHeld then sees only the other fingers.
  Ref<UIControl> control = it->control;
  holds.erase(it);
  if (control && !IsHeld(control.Get())) control->PointerUp(at);
}

SG_COMPONENT(UICanvas, Behaviour) {
  t.Field("referenceResolution", &UICanvas::referenceResolution);
  t.Field("pressSource", &UICanvas::pressSource);
}

}  // namespace sg
