/*
 * Places a marker's widget at the screen's edge or on a ring while its target is out of view. Each
 * Update lets the base refresh the texts and fade, places the widget from the target's viewport
 * point, then decides whether it shows. Arrow and texts come last because they depend on the place
 * just chosen, not on the raw projection. ScreenBox and Enable take in the arrow too, so the
 * layout pass measures and hides it with the rest.
 */
#include "fx/OffScreenWidget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "fx/RotatableGUITexture.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/math/Trig.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScreenElement.h"
#include "platform/waypoints/Waypoint.h"
#include "platform/waypoints/WaypointRegistry.h"

namespace sg {
namespace {

// A target behind the camera projects mirrored, often inside the screen; once mirrored back it
// is pushed out along its direction from the centre to the margin, so it still sits at the
// edge. Straight behind has no direction: it goes to the bottom.
Vector2 PushedToEdge(Vector2 p, float margin) {
  // Scaling by the larger component puts that one on the margin and the other at or inside it:
  // with margin 0.05, (0.6, 0.45) has reach 0.1, is scaled by 4.5 and lands on (0.95, 0.275).
  Vector2 v = p - Vector2(0.5f, 0.5f);
  float reach = std::max(std::fabs(v.x), std::fabs(v.y));
  if (reach < 1e-6f) return {0.5f, margin};
  return Vector2(0.5f, 0.5f) + v * ((0.5f - margin) / reach);
}

}  // namespace

void OffScreenWidget::Update() {
  WaypointWidget::Update();
  Vector3 p = GetScreenPos();
  Position(p);
  if (!m_Waypoint) return;
  Enable(!OnScreen(p));
  if (RotatableGUITexture* arrow = m_Arrow.Get()) {
    Color tint = m_Waypoint->iconTint;
    tint.a *= m_AlphaFactor;
    arrow->SetColor(tint);
    Vector3 at = GetTransform().LocalPosition();
    float rotation = ArrowRotation({at.x - 0.5f, at.y - 0.5f});
    arrow->SetRotation(rotation);
    KeepTextsOffTheArrow(rotation);
  }
}

// The texts stack above the icon; an arrow in the upper half would lie over them, so they go
// below it then.
void OffScreenWidget::KeepTextsOffTheArrow(float arrowRotation) {
  // fabs drops the sign left by the last frame, so the offset does not flip back and forth as this
  // runs every frame.
  float side = std::fabs(arrowRotation) < 90 ? -1.0f : 1.0f;
  for (ScreenText* text : {m_Label.Get(), m_Distance.Get(), m_Timer.Get()})
    if (text) text->pixelOffset.y = side * std::fabs(text->pixelOffset.y);
}

void OffScreenWidget::Position(Vector3 screenPos) {
  const WaypointRegistry* registry = WaypointRegistry::Current(GetWorld());
  const Camera* camera = registry ? registry->camera.Get() : nullptr;
  const Waypoint* w = m_Waypoint.Get();
  Transform& self = GetTransform();
  if (!w || !camera) {
    self.SetLocalPosition(screenPos);
    return;
  }
  const Transform& eye = camera->GetTransform();
  switch (registry->offScreenStyle) {
    case OffScreenStyle::Clamp: {
      float m = registry->safeMargin;
      Vector2 p(Clamp(screenPos.x, m, 1 - m), Clamp(screenPos.y, m, 1 - m));
      if (Dot(eye.Forward(), eye.Position() - w->Position()) > 0)
        p = PushedToEdge(Vector2(1, 1) - p, m);  // behind the camera
      self.SetLocalPosition({p.x, p.y, screenPos.z});
      return;
    }
    case OffScreenStyle::Compass: {
      // The ring lies in the camera's right and up axes, so depth is dropped. Dividing x by the
      // aspect keeps it round in pixels: with compassSize 0.8 on a 2000 by 1000 screen, a target
      // due right lands at x 0.7 and one straight up at y 0.9, both 400 pixels from the centre.
      Vector3 d = eye.InverseTransformDirection(w->Position() - eye.Position());
      d.z = 0;
      Vector3 n = Normalized(d) * 0.5f;
      self.SetLocalPosition(
          {n.x * registry->compassSize / camera->Aspect() + 0.5f, n.y * registry->compassSize + 0.5f, screenPos.z});
      return;
    }
  }
  throw std::logic_error("OffScreenWidget on \"" + Owner().Path() + "\": off-screen style " +
                         std::to_string(static_cast<int>(registry->offScreenStyle)) + " is not implemented");
}

Rect OffScreenWidget::ScreenBox() const {
  Rect box = WaypointWidget::ScreenBox();
  const RotatableGUITexture* arrow = m_Arrow.Get();
  if (!arrow || !arrow->Owner().ActiveInHierarchy()) return box;
  const Input& input = GetWorld().input;
  float scale = ScreenElement::ScreenScale(GetWorld());
  // The sum does not depend on the rotation, so the box keeps its size as the arrow turns: pivot
  // (0, -40) and size 128 give 104 pixels each way at scale 1.
  float reach = (glm::length(arrow->GetPivot()) + std::max(arrow->GetSize().x, arrow->GetSize().y) * 0.5f) * scale;
  Vector3 at = GetTransform().Position();
  Vector2 centre{at.x * static_cast<float>(input.ScreenWidth()), at.y * static_cast<float>(input.ScreenHeight())};
  return Union(box, {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach});
}

void OffScreenWidget::Enable(bool enable) {
  WaypointWidget::Enable(enable);
  if (RotatableGUITexture* arrow = m_Arrow.Get()) arrow->Owner().SetActive(enable);
}

float OffScreenWidget::ArrowRotation(Vector2 fromCentre) {
  float length = glm::length(fromCentre);
  if (length < 1e-6f) return 0;
  // Rounding can carry the ratio just past 1, where the arc cosine is undefined. The result runs
  // from 0 to 180, so the sign of x must tell the sides apart: (0.3, 0) gives 90, (-0.3, 0) gives
  // -90.
  float degrees = Acos(Clamp(fromCentre.y / length, -1, 1)) * Rad2Deg;
  return fromCentre.x < 0 ? -degrees : degrees;
}

SG_COMPONENT(OffScreenWidget, WaypointWidget) { t.Field("m_Arrow", &OffScreenWidget::m_Arrow); }

}  // namespace sg
