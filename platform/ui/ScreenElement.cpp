/*
 * Turns an object's world position into a box on the screen and lists the boxes' owners for
 * drawing. Both ScreenRect overrides pass a size in reference pixels to Centred, which scales it
 * together with the offset. InDrawOrder layers by the z of the same position.
 */
#include "platform/ui/ScreenElement.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {
namespace {

Rect Centred(const ScreenElement& e, Vector2 size) {
  const Input& input = e.GetWorld().input;
  float scale = ScreenElement::ScreenScale(e.GetWorld());
  // Only the offset is scaled here: the viewport part is already in screen pixels once multiplied
  // by the screen's size.
  Vector2 p = e.ViewportPosition() * Vector2(input.ScreenWidth(), input.ScreenHeight()) + e.pixelOffset * scale;
  // On a 1920 by 1080 screen the scale is 1.5, so a 64 by 64 texture at (0.5, 0.5) becomes 96 by
  // 96 with its corner at (912, 492).
  return {p.x - size.x * scale * 0.5f, p.y - size.y * scale * 0.5f, size.x * scale, size.y * scale};
}

}  // namespace

float ScreenElement::ScreenScale(const World& world) {
  return static_cast<float>(std::min(world.input.ScreenWidth(), world.input.ScreenHeight())) / referenceShortSide;
}

Vector2 ScreenElement::ViewportPosition() const { return Vector2(GetTransform().Position()); }

float ScreenElement::DrawOrder() const { return GetTransform().Position().z; }

std::vector<const ScreenElement*> ScreenElement::InDrawOrder(const World& world) {
  std::vector<const ScreenElement*> out;
  for (const ScreenElement* e : world.FindObjectsOfType<ScreenElement>())
    if (e->IsActiveAndEnabled()) out.push_back(e);
  // The sort must be stable, or elements of equal z could swap places.
  std::stable_sort(out.begin(), out.end(),
                   [](const ScreenElement* a, const ScreenElement* b) { return a->DrawOrder() < b->DrawOrder(); });
  return out;
}

Rect ScreenTexture::ScreenRect() const { return Centred(*this, size); }

Rect ScreenText::ScreenRect() const {
  return Centred(*this, {fontSize * 0.55f * static_cast<float>(text.size()), fontSize});
}

SG_COMPONENT(ScreenElement, Behaviour) {
  t.Field("color", &ScreenElement::color);
  t.Field("pixelOffset", &ScreenElement::pixelOffset);
}

SG_COMPONENT(ScreenTexture, ScreenElement) {
  t.Field("texture", &ScreenTexture::texture);
  t.Field("size", &ScreenTexture::size).Range(0, maxLength);
}

SG_COMPONENT(ScreenText, ScreenElement) {
  t.Field("text", &ScreenText::text);
  t.Field("fontSize", &ScreenText::fontSize).Range(1, maxFontSize);
}

}  // namespace sg
