#pragma once
// What both waypoint widgets share: the elements that show a marker's icon, label, distance and
// countdown, faded by distance and the marker's display style, and the tests of where the
// marker's target falls on the screen. The waypoint core makes one widget of each kind per
// marker from the registry's templates and hands it the marker through Init.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/ScreenElement.h"
#include "platform/waypoints/Waypoint.h"

namespace sg {

class WaypointWidget : public Behaviour {
 public:
  // The safe margin when the scene has no registry.
  static constexpr float defaultSafeMargin = 0.1f;

  // Each element is optional: a missing one is skipped.
  Ref<ScreenTexture> m_Icon;
  Ref<ScreenText> m_Label;
  Ref<ScreenText> m_Distance;
  Ref<ScreenText> m_Timer;
  Ref<Waypoint> m_Waypoint;          // set by Init
  Ref<Transform> m_CachedTransform;  // set by Init
  float m_AlphaFactor = 1;

  // Runs when the core has made this widget for `waypoint`, before the widget's first frame.
  virtual void Init(Ref<Waypoint> waypoint);
  // Each frame: the elements follow the marker's icon, texts and colours.
  void Update() override;
  // After every widget's frame: the layout keeps the shown widgets clear of the HUD and of each
  // other (WaypointLayout).
  void LateUpdate() override;
  virtual void Position(Vector3 screenPos) = 0;
  virtual void Enable(bool enable);
  bool IsShown() const { return shown; }
  // What the widget covers on screen, in pixels (origin bottom left), and a move of all of it.
  virtual Rect ScreenBox() const;
  void MoveBy(Vector2 pixels);

  // The target's viewport position this frame, with z of the widget's own position.
  Vector3 GetScreenPos() const;
  bool OnScreen(Vector3 screenPos) const;

  // "1,234m": whole metres with thousands grouping.
  static std::string DistanceText(float metres);
  // "2:05": minutes and two-digit seconds, floored (-0.5 s gives "-1:59").
  static std::string TimerText(float seconds);

 protected:
  static Rect Union(const Rect& a, const Rect& b);  // the smallest rectangle holding both

 private:
  bool shown = true;
};

}  // namespace sg
