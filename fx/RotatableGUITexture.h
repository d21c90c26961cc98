#pragma once
// A texture drawn in the GUI pass, turned about its object's screen position: the off-screen
// widget's arrow. m_Pivot shifts the drawn rectangle from that point, so an arrow drawn above
// the point swings around it.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace sg {

class Camera;

class RotatableGUITexture : public Behaviour {
 public:
  std::shared_ptr<Texture> m_Texture;
  Color m_Color{1, 1, 1, 1};
  float m_Rotation = 0;         // degrees, clockwise on screen
  Vector2 m_Size{128, 128};     // pixels
  Vector2 m_Pivot{0, 0};        // pixels, the drawn rectangle's offset from the centre
  Ref<Camera> m_Camera;         // whose pixel size is used; unset: found on first use
  Vector2 m_Position{0, 0};     // the object's viewport position
  Vector2 m_ScreenPivot{0, 0};  // GUI pixels, origin top left
  Rect m_Rect;                  // GUI pixels, where the texture is drawn

  const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
  void SetTexture(std::shared_ptr<Texture> texture) { m_Texture = std::move(texture); }
  const Color& GetColor() const { return m_Color; }
  void SetColor(const Color& color) { m_Color = color; }
  float GetRotation() const { return m_Rotation; }
  void SetRotation(float degrees) { m_Rotation = degrees; }
  Vector2 GetSize() const { return m_Size; }
  void SetSize(Vector2 size) { m_Size = size; }
  Vector2 GetPivot() const { return m_Pivot; }
  void SetPivot(Vector2 pivot) { m_Pivot = pivot; }
  Camera* GetCamera() const { return m_Camera.Get(); }

  // After every per-frame pass, so the rectangle follows where the widget was put this frame.
  void LateUpdate() override;
  // Draws into the GUI draw list; the GUI matrix is restored, the draw colour left as set.
  void OnGUI() override;

 private:
  Camera* FindCamera();
};

}  // namespace sg
