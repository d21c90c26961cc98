#include "platform/ui/UICanvas.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRect.h"

namespace sg {

float UICanvas::ScaleFactor() const {
  const Input& input = GetWorld().input;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // The short sides match, so a control keeps its size in a thumb's terms on a portrait phone
  // and a wide one alike; layouts anchor to the screen's edges and corners for the rest.
  float screenShort = static_cast<float>(std::min(input.ScreenWidth(), input.ScreenHeight()));
  return screenShort / std::min(referenceResolution.x, referenceResolution.y);
}

Rect UICanvas::ScreenRect() const {
  const Input& input = GetWorld().input;
  return {0, 0, static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

UIButton* UICanvas::ButtonAt(Vector2 screenPoint) const {
  UIButton* top = nullptr;
  for (UIButton* b : Owner().GetComponentsInChildren<UIButton>()) {
    const UIRect* rect = b->GetComponent<UIRect>();
    if (b->IsActiveAndEnabled() && rect && rect->Canvas() == this && rect->ScreenRect().Contains(screenPoint)) top = b;
  }
  return top;
}

void UICanvas::Update() {
  // Buttons released by going out of play keep no finger.
  std::erase_if(holds, [](const Hold& h) { return !h.button || !h.button->IsPressed(); });
  const Input& input = GetWorld().input;
  for (const Touch& t : input.Touches()) {
    if (t.phase == TouchPhase::Began) PointerDown(t.fingerId, t.position);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) PointerUp(t.fingerId);
  }
  if (input.GetKeyDown("Mouse0")) PointerDown(mousePointer, input.PointerPosition());
  if (input.GetKeyUp("Mouse0")) PointerUp(mousePointer);
}

void UICanvas::OnDisable() {
  std::vector<Hold> released = std::move(holds);
  holds.clear();
  for (const Hold& h : released)
    if (h.button) h.button->Release();
}

bool UICanvas::IsHeld(const UIButton* button) const {
  return std::any_of(holds.begin(), holds.end(), [&](const Hold& h) { return h.button == button; });
}

void UICanvas::PointerDown(int pointer, Vector2 at) {
  PointerUp(pointer);  // a finger that comes down again lets go of what it held
  UIButton* button = ButtonAt(at);
  if (!button) return;
  bool first = !IsHeld(button);
  holds.push_back({pointer, button});
  if (first) button->Press();
}

void UICanvas::PointerUp(int pointer) {
  auto it = std::find_if(holds.begin(), holds.end(), [&](const Hold& h) { return h.pointer == pointer; });
  if (it == holds.end()) return;
  Ref<UIButton> button = it->button;
  holds.erase(it);
  if (button && !IsHeld(button.Get())) button->Release();
}

SG_COMPONENT(UICanvas, Behaviour) { t.Field("referenceResolution", &UICanvas::referenceResolution); }

}  // namespace sg
