/*
 * Draws a texture turned about a screen point in two stages: LateUpdate works out the point and
 * the rectangle in GUI pixels, and OnGUI draws from those stored values. Both do nothing without a
 * texture or a camera.
 */
#include "fx/RotatableGUITexture.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/GUI.h"
#include "platform/ui/ScreenElement.h"
#include "platform/waypoints/WaypointRegistry.h"

namespace sg {

// A camera set beforehand wins; otherwise the registry's, or failing that the main one, is kept in
// m_Camera. The search repeats only while that is empty.
Camera* RotatableGUITexture::FindCamera() {
  if (!m_Camera) {
    const WaypointRegistry* registry = WaypointRegistry::Current(GetWorld());
    m_Camera = registry && registry->camera ? registry->camera.Get() : Camera::Main(GetWorld());
  }
  return m_Camera.Get();
}

void RotatableGUITexture::LateUpdate() {
  const Camera* camera = FindCamera();
  if (!m_Texture || !camera) return;
  Vector3 at = GetTransform().Position();
  m_Position = {at.x, at.y};
  // Viewport y grows upward and GUI y downward, hence the flip: y 0.9 on 720 pixels is 72 from the
  // top.
  m_ScreenPivot = {m_Position.x * static_cast<float>(camera->PixelWidth()),
                   (1 - m_Position.y) * static_cast<float>(camera->PixelHeight())};
  // Size and pivot scale with the screen, as the other screen elements do.
  float scale = ScreenElement::ScreenScale(GetWorld());
  Vector2 size = m_Size * scale, pivot = m_Pivot * scale;
  // A negative pivot y lifts the rectangle: size 128 and pivot (0, -40) about (640, 360) put its
  // corner at (576, 256).
  m_Rect = {pivot.x + m_ScreenPivot.x - size.x / 2, pivot.y + m_ScreenPivot.y - size.y / 2, size.x, size.y};
}

void RotatableGUITexture::OnGUI() {
  if (!m_Texture || !FindCamera()) return;
  GUI& gui = GUI::Of(GetWorld());
  Matrix3 saved = gui.GetMatrix();
  gui.RotateAroundPivot(m_Rotation, m_ScreenPivot);
  gui.SetColor(m_Color);
  gui.DrawTexture(m_Rect, m_Texture);
  gui.SetMatrix(saved);
}

SG_COMPONENT(RotatableGUITexture, Behaviour) {
  t.Field("m_Texture", &RotatableGUITexture::m_Texture);
  t.Field("m_Color", &RotatableGUITexture::m_Color);
  t.Field("m_Rotation", &RotatableGUITexture::m_Rotation);
  t.Field("m_Size", &RotatableGUITexture::m_Size);
  t.Field("m_Pivot", &RotatableGUITexture::m_Pivot);
  t.Field("m_Camera", &RotatableGUITexture::m_Camera);
}

}  // namespace sg
