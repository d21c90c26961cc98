#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Texture.h"

namespace sg {

using Matrix3 = glm::mat3;

// One thing drawn in the GUI pass, as it was asked for.
struct GUICommand {
  enum class Kind { Texture, Label, Box };
  Kind kind = Kind::Texture;
  Rect rect;             // GUI pixels, before the matrix
  Matrix3 matrix{1.0f};  // the GUI matrix at the time: GUI pixels to screen pixels (origin top left)
  Color color{1, 1, 1, 1};
  std::shared_ptr<Texture> texture;
  std::string text;
  float fontSize = 0;    // pixels, labels
  bool centred = false;  // a label centred in its rectangle, else from its top left
};

// The immediate-mode GUI that components draw with from OnGUI. GUI coordinates are pixels with
// the origin at the top left of the screen. What is drawn in a frame is recorded in order, so
// tests and the simulator can read it; the desktop build draws the list over the scene and the
// widgets. Each frame starts with the identity matrix and white; the matrix is saved and
// restored by value:
//   Matrix3 saved = gui.GetMatrix();
//   gui.RotateAroundPivot(angle, pivot);  // degrees, clockwise on screen
//   gui.color = tint;
//   gui.DrawTexture(rect, texture);
//   gui.SetMatrix(saved);
class GUI : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  static GUI& Of(World& world) { return world.System<GUI>(); }

  Matrix3 GetMatrix();
  void SetMatrix(const Matrix3& m);
  void RotateAroundPivot(float degrees, Vector2 pivot);
  void SetColor(const Color& c);
  Color GetColor();

  void DrawTexture(const Rect& rect, std::shared_ptr<Texture> texture);
  void Label(const Rect& rect, const std::string& text, float fontSize = 16, bool centred = false);
  void Box(const Rect& rect);  // filled with the colour

  // What was drawn in the current frame (empty when nothing was).
  const std::vector<GUICommand>& Commands() const;

 private:
  void Begin();  // the first call of a frame drops the last frame's list

  long long frame = -1;
  Matrix3 matrix{1.0f};
  Color color{1, 1, 1, 1};
  std::vector<GUICommand> commands;
};

// Where a point in GUI pixels lands on the screen under `m`.
Vector2 Apply(const Matrix3& m, Vector2 p);

}  // namespace sg
