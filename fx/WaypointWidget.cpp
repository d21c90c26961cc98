/*
 * Copies a marker's icon, texts and colours into screen elements, and supplies the screen tests
 * and geometry that placement needs. Update stores m_AlphaFactor, so it must run before a derived
 * widget uses the fade. LateUpdate then starts the shared layout pass, which reads ScreenBox and
 * answers with MoveBy or Enable. Positions are viewport fractions, 0 to 1 across the screen, while
 * boxes and moves are in pixels.
 */
#include "fx/WaypointWidget.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "fx/WaypointLayout.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScreenElement.h"
#include "platform/waypoints/Waypoint.h"
#include "platform/waypoints/WaypointRegistry.h"

namespace sg {
namespace {

Color WithAlpha(Color c, float factor) {
  c.a *= factor;
  return c;
}

Color Scaled(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a * factor}; }

}  // namespace

void WaypointWidget::Init(Ref<Waypoint> waypoint) {
  m_Waypoint = waypoint;
  m_CachedTransform = &GetTransform();
}

void WaypointWidget::Update() {
  const WaypointRegistry* registry = WaypointRegistry::Current(GetWorld());
  Waypoint* w = m_Waypoint.Get();
  // With no marker or registry, the elements and m_AlphaFactor keep their last values.
  if (!w || !registry) return;
  m_AlphaFactor = registry->DistanceFade(w->Distance()) * w->StyleAlpha();
  Color textColor = WithAlpha(w->fontColor, m_AlphaFactor);
  if (ScreenTexture* icon = m_Icon.Get()) {
    icon->texture = w->icon;
    // Scaled halves alpha as well as colour, and the fade comes on top: tint alpha 1 with factor
    // 0.8 ends at 0.4.
    icon->color = WithAlpha(Scaled(w->iconTint, 0.5f), m_AlphaFactor);
  }
  if (ScreenText* label = m_Label.Get()) {
    label->text = w->label;
    label->color = textColor;
  }
  if (ScreenText* distance = m_Distance.Get()) {
    distance->text = DistanceText(w->Distance());
    distance->color = textColor;
  }
  if (ScreenText* timer = m_Timer.Get()) {
    timer->text = TimerText(w->timer);
    timer->color = textColor;
  }
}

void WaypointWidget::Enable(bool enable) {
  shown = enable;
  ScreenElement* elements[] = {m_Icon.Get(), m_Label.Get(), m_Distance.Get(), m_Timer.Get()};
  for (ScreenElement* e : elements)
    if (e) e->Owner().SetActive(enable);
}

void WaypointWidget::LateUpdate() { WaypointLayout::Of(GetWorld()).Arrange(); }

Rect WaypointWidget::ScreenBox() const {
  const ScreenElement* elements[] = {m_Icon.Get(), m_Label.Get(), m_Distance.Get(), m_Timer.Get()};
  Rect box;
  bool any = false;
  for (const ScreenElement* e : elements)
    if (e && e->Owner().ActiveInHierarchy()) {
      // The flag keeps the default rectangle out of the union, where it could stretch the box
      // beyond the elements. With no active element, callers get that default.
      box = any ? Union(box, e->ScreenRect()) : e->ScreenRect();
      any = true;
    }
  return box;
}

Rect WaypointWidget::Union(const Rect& a, const Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Turns pixels into a fraction of the screen: 64 on a 1280 pixel width add 0.05. The shift builds
// on the current position, so the widget must be placed afresh each frame or the moves would add
// up.
void WaypointWidget::MoveBy(Vector2 pixels) {
  const Input& input = GetWorld().input;
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + Vector3(pixels.x / static_cast<float>(input.ScreenWidth()),
                                       pixels.y / static_cast<float>(input.ScreenHeight()), 0));
}

// The z returned is the widget's own, not the target's depth, so the result cannot tell that a
// target is behind the camera; OnScreen checks that from the waypoint itself. Without a marker or
// camera the point is the screen's centre.
Vector3 WaypointWidget::GetScreenPos() const {
  const WaypointRegistry* registry = WaypointRegistry::Current(GetWorld());
  const Camera* camera = registry ? registry->camera.Get() : nullptr;
  const Waypoint* w = m_Waypoint.Get();
  if (!w || !camera) return {0.5f, 0.5f, 0.5f};
  Vector3 px = camera->WorldToScreenPoint(w->Position());
  return {px.x / static_cast<float>(camera->PixelWidth()), px.y / static_cast<float>(camera->PixelHeight()),
          GetTransform().Position().z};
}

bool WaypointWidget::OnScreen(Vector3 screenPos) const {
  const WaypointRegistry* registry = WaypointRegistry::Current(GetWorld());
  const Camera* camera = registry ? registry->camera.Get() : nullptr;
  if (const Waypoint* w = m_Waypoint.Get(); w && camera) {
    const Transform& eye = camera->GetTransform();
    if (Dot(w->Position() - eye.Position(), eye.Forward()) <= 0) return false;  // behind or beside
  }
  float m = registry ? registry->safeMargin : defaultSafeMargin;
  return m <= screenPos.x && screenPos.x <= 1 - m && m <= screenPos.y && screenPos.y <= 1 - m;
}

std::string WaypointWidget::DistanceText(float metres) {
  std::string digits = fmt::format("{}", std::llround(std::fabs(metres)));
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the count of digits left is a multiple of three: 1234567 gets one at i
    // = 1 and i = 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  // Values between -0.5 and 0 round to 0, so they get no sign: -0.4 reads 0m.
  return (metres <= -0.5f ? "-" : "") + grouped + "m";
}

std::string WaypointWidget::TimerText(float seconds) {
  // In double, so that a time a hair below a whole minute cannot floor to 60 seconds.
  double minutes = std::floor(seconds / 60.0);
  double rest = std::floor(seconds - 60.0 * minutes);
  // Both parts are whole by now, so the format rounds nothing up: 125.7 gives 2 and 5, shown as
  // 2:05.
  return fmt::format("{:.0f}:{:02.0f}", minutes, rest);
}

// m_Waypoint is not registered as a field; the marker is handed over through Init.
SG_COMPONENT(WaypointWidget, Behaviour) {
  t.Field("m_Icon", &WaypointWidget::m_Icon);
  t.Field("m_Label", &WaypointWidget::m_Label);
  t.Field("m_Distance", &WaypointWidget::m_Distance);
  t.Field("m_Timer", &WaypointWidget::m_Timer);
  t.Method("Init", &WaypointWidget::Init);
}

}  // namespace sg
