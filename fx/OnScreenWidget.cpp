/*
 * Shows the widget only while its target is in view and places it at the target's projected screen
 * position every frame.
 */
#include "fx/OnScreenWidget.h"

#include "platform/core/Register.h"

namespace sg {

void OnScreenWidget::Update() {
  WaypointWidget::Update();
  Vector3 p = GetScreenPos();
  Enable(OnScreen(p));
  Position(p);
}

void OnScreenWidget::Position(Vector3 screenPos) {
  Transform* t = m_Waypoint ? m_CachedTransform.Get() : &GetTransform();
  if (t) t->SetLocalPosition(screenPos);
}

SG_COMPONENT(OnScreenWidget, WaypointWidget) {}

}  // namespace sg
