#include "app/HudDrawer.h"

#include <imgui.h>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"

namespace sg::app {

namespace {

ImU32 ToImColor(const Color& c, float alphaScale = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}

// Engine rectangles have their origin at the bottom left in pixels; drawing goes from the top left.
struct Screen {
  float height;
  float pixelsPerPoint;
  ImVec2 TopLeft(const Rect& r) const { return {r.x / pixelsPerPoint, (height - r.y - r.height) / pixelsPerPoint}; }
  ImVec2 BottomRight(const Rect& r) const {
    return {(r.x + r.width) / pixelsPerPoint, (height - r.y) / pixelsPerPoint};
  }
};

void DrawButton(ImDrawList& list, const Screen& screen, const UIButton& button, const Rect& r) {
  ImVec2 a = screen.TopLeft(r), b = screen.BottomRight(r);
  float rounding = std::min(b.x - a.x, b.y - a.y) * 0.22f;
  // A held button lights up, so the player sees which control the finger has.
  Color face = button.IsPressed() ? Lerp(button.color, Color{1, 1, 1, button.color.a}, 0.45f) : button.color;
  list.AddRectFilled(a, b, ToImColor(face), rounding);
  list.AddRect(a, b, ToImColor(Color{1, 1, 1, 1}, button.IsPressed() ? 0.9f : 0.35f), rounding, 0, 2.0f);
}

// Lines centred in the rectangle, each run in its colour.
void DrawLabel(ImDrawList& list, ImFont* font, const Screen& screen, const UILabel& label, const Rect& r,
               float canvasScale) {
  float size = label.fontSize * canvasScale / screen.pixelsPerPoint;
  if (size < 1) return;
  std::vector<std::vector<TextRun>> lines(1);
  for (const TextRun& run : label.Runs()) {
    size_t start = 0;
    for (size_t nl; (nl = run.text.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines.back().push_back({run.text.substr(start, nl - start), run.color});
      lines.emplace_back();
    }
    lines.back().push_back({run.text.substr(start), run.color});
  }
  ImVec2 a = screen.TopLeft(r), b = screen.BottomRight(r);
  float y = (a.y + b.y) * 0.5f - size * static_cast<float>(lines.size()) * 0.5f;
  for (const auto& line : lines) {
    float width = 0;
    for (const TextRun& run : line) width += font->CalcTextSizeA(size, 1e9f, 0, run.text.c_str()).x;
    float x = (a.x + b.x) * 0.5f - width * 0.5f;
    for (const TextRun& run : line) {
      // A soft shadow keeps light text readable over a light sky.
      list.AddText(font, size, ImVec2(x + size * 0.05f, y + size * 0.05f), ToImColor(Color{0, 0, 0, run.color.a}, 0.5f),
                   run.text.c_str());
      list.AddText(font, size, ImVec2(x, y), ToImColor(run.color), run.text.c_str());
      x += font->CalcTextSizeA(size, 1e9f, 0, run.text.c_str()).x;
    }
    y += size;
  }
}

}  // namespace

void HudDrawer::Draw(const World& world, ImFont* font, float pixelsPerPoint) const {
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  Screen screen{static_cast<float>(world.input.ScreenHeight()), pixelsPerPoint};
  for (const UICanvas* canvas : world.FindObjectsOfType<UICanvas>()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    // Only the widgets of this canvas: a canvas further down draws its own.
    float scale = canvas->ScaleFactor();
    canvas->GetTransform().ForEachDepthFirst([&](Transform& t) {
      const SceneObject& o = t.Owner();
      const UIRect* rect = o.GetComponent<UIRect>();
      if (!o.ActiveInHierarchy() || !rect || rect->Canvas() != canvas) return;
      Rect r = rect->ScreenRect();
      if (const UIButton* button = o.GetComponent<UIButton>(); button && button->IsActiveAndEnabled())
        DrawButton(list, screen, *button, r);
      if (const UILabel* label = o.GetComponent<UILabel>()) DrawLabel(list, font, screen, *label, r, scale);
    });
  }
}

}  // namespace sg::app
