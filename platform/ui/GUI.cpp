/*
 * Records draw requests as commands, each holding the matrix and colour in force when it was made,
 * so later state changes leave earlier commands alone. The other members call Begin first, which
 * resets the state once the world's frame count has moved on; Commands is const and cannot reset,
 * so it compares the frame itself.
 */
#include "platform/ui/GUI.h"

#include "platform/math/Trig.h"

namespace sg {

void GUI::Begin() {
  if (frame == world.time.FrameCount()) return;
  frame = world.time.FrameCount();
  matrix = Matrix3(1.0f);
  color = {1, 1, 1, 1};
  commands.clear();
}

Matrix3 GUI::GetMatrix() {
  Begin();
  return matrix;
}

void GUI::SetMatrix(const Matrix3& m) {
  Begin();
  matrix = m;
}

void GUI::RotateAroundPivot(float degrees, Vector2 pivot) {
  Begin();
  // With y down, a positive angle turns clockwise on screen.
  float c = Cos(degrees * Deg2Rad), s = Sin(degrees * Deg2Rad);
  Matrix3 toPivot(1.0f), rotate(1.0f), back(1.0f);
  toPivot[2] = Vector3(pivot, 1);
  back[2] = Vector3(-pivot, 1);
  rotate[0] = Vector3(c, s, 0);
  rotate[1] = Vector3(-s, c, 0);
  // The turn multiplies on the left, so it applies after the matrix already set. With pivot (10,
  // 0) and 90 degrees, (20, 0) moves to (10, 0), turns to (0, 10) and lands on (10, 10).
  matrix = toPivot * rotate * back * matrix;
}

void GUI::SetColor(const Color& c) {
  Begin();
  color = c;
}

Color GUI::GetColor() {
  Begin();
  return color;
}

void GUI::DrawTexture(const Rect& rect, std::shared_ptr<Texture> texture) {
  Begin();
  if (!texture) return;
  commands.push_back({GUICommand::Kind::Texture, rect, matrix, color, std::move(texture), "", 0, false});
}

void GUI::Label(const Rect& rect, const std::string& text, float fontSize, bool centred) {
  Begin();
  commands.push_back({GUICommand::Kind::Label, rect, matrix, color, nullptr, text, fontSize, centred});
}

void GUI::Box(const Rect& rect) {
  Begin();
  commands.push_back({GUICommand::Kind::Box, rect, matrix, color, nullptr, "", 0, false});
}

const std::vector<GUICommand>& GUI::Commands() const {
  static const std::vector<GUICommand> none;
  return frame == world.time.FrameCount() ? commands : none;
}

Vector2 Apply(const Matrix3& m, Vector2 p) { return Vector2(m * Vector3(p, 1)); }

}  // namespace sg
