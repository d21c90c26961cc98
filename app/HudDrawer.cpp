/*
 * Turns the HUD's state into shapes and text on ImGui's background draw list. Draw walks the
 * objects under the enabled canvases and hands each widget's pixel rectangle to the helper for its
 * kind, then goes on to the screen elements and the GUI command list. The helpers append to one
 * shared list, so the order of calls is the layering: what comes later covers what came before.
 * Draw has to run between ImGui's NewFrame and Render. Screen turns engine pixels, y up, into
 * drawing units, y down; the GUI list has y down already and needs only the division.
 */
#include "app/HudDrawer.h"

#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/World.h"
#include "platform/ui/GUI.h"
#include "platform/ui/ScreenElement.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIToggle.h"

namespace sg::app {

namespace {

// The scale touches alpha alone, so a caller can fade a widget's own colour without shifting its
// hue. ImGui clamps each channel to 0 to 1 as it packs them.
ImU32 ToImColor(const Color& c, float alphaScale = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}

// Engine rectangles have their origin at the bottom left in pixels; drawing goes from the top left.
struct Screen {
  // In pixels, like the rectangles: y is flipped against it first, and only the result is divided
  // into drawing units.
  float height;
  float pixelsPerPoint;
  // On a screen 720 pixels high with 2 pixels per point, (100, 700) becomes (50, 10).
  ImVec2 Point(Vector2 p) const { return {p.x / pixelsPerPoint, (height - p.y) / pixelsPerPoint}; }
  // The upper edge is at y + height in engine terms. With 720 pixels and 1 per point, a rectangle
  // at y 20 and 50 high runs from 650 down to 700.
  ImVec2 TopLeft(const Rect& r) const { return {r.x / pixelsPerPoint, (height - r.y - r.height) / pixelsPerPoint}; }
  ImVec2 BottomRight(const Rect& r) const {
    return {(r.x + r.width) / pixelsPerPoint, (height - r.y) / pixelsPerPoint};
  }
};

void DrawButton(ImDrawList& list, const Screen& screen, const UIButton& button, const Rect& r) {
  ImVec2 a = screen.TopLeft(r), b = screen.BottomRight(r);
  // Taken from the shorter side, so a wide button keeps its straight edges: 200 by 50 gives a
  // radius of 11.
  float rounding = std::min(b.x - a.x, b.y - a.y) * 0.22f;
  // A held button lights up, so the player sees which control the finger has.
  Color face = button.IsPressed() ? Lerp(button.color, Color{1, 1, 1, button.color.a}, 0.45f) : button.color;
  list.AddRectFilled(a, b, ToImColor(face), rounding);
  // A button without a face (over a picture that is its face, like a banner) has no rim either.
  if (button.color.a <= 0) return;
  list.AddRect(a, b, ToImColor(Color{1, 1, 1, 1}, button.IsPressed() ? 0.9f : 0.35f), rounding, 0, 2.0f);
}

// A picture on a button (its icon) turns dark while the button is held, over the lit face.
Color IconColor(const SceneObject& o, const Color& color) {
  // Only the direct parent counts: an icon nested deeper under a button keeps its colour. The
  // alpha is kept in the dark colour too, so a faded icon stays as faded while held.
  const Transform* parent = o.GetTransform().Parent();
  const UIButton* button = parent ? parent->Owner().GetComponent<UIButton>() : nullptr;
  if (!button || !button->IsPressed()) return color;
  return {0.08f, 0.1f, 0.16f, color.a};
}

// Lines centred in the rectangle, each run in its colour.
void DrawLabel(ImDrawList& list, ImFont* font, const Screen& screen, const UILabel& label, const Rect& r,
               float canvasScale) {
  // Font sizes are in canvas units. Size 20 on a canvas scaled by 1.5 is 30 pixels, or 15 drawing
  // units at 2 pixels per point.
  float size = label.fontSize * canvasScale / screen.pixelsPerPoint;
  if (size < 1) return;
  // Starts with one empty line, so that lines.back() is valid from the first run on.
  std::vector<std::vector<TextRun>> lines(1);
  for (const TextRun& run : label.Runs()) {
    size_t start = 0;
    // Only a line break opens a new line; a run without one continues the line that the run before
    // it left open. "ab\nc" followed by "d" gives the lines "ab" and "cd", the second in two
    // colours. A break at the very end leaves an empty last line, which still counts in the
    // height.
    for (size_t nl; (nl = run.text.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines.back().push_back({run.text.substr(start, nl - start), run.color});
      lines.emplace_back();
    }
    lines.back().push_back({run.text.substr(start), run.color});
  }
  ImVec2 a = screen.TopLeft(r), b = screen.BottomRight(r);
  // The block is centred as a whole: three lines of size 20 around y 100 start at 70.
  float y = (a.y + b.y) * 0.5f - size * static_cast<float>(lines.size()) * 0.5f;
  for (const auto& line : lines) {
    float width = 0;
    // The whole line is measured before any of it is drawn, since its start depends on all its
    // runs. The 1e9 and 0 mean no width limit and no wrapping.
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

// The rectangle turned `degrees` clockwise about `pivot` (0 to 1 of its size), as four corners
// from the top left, clockwise.
void Corners(const Screen& screen, const Rect& r, Vector2 pivot, float degrees, ImVec2 out[4]) {
  // Turning is done in engine pixels with y up, and each corner is flipped to the screen only
  // afterwards; flipping first would reverse the direction.
  Vector2 centre{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  float c = std::cos(degrees * Deg2Rad), s = std::sin(degrees * Deg2Rad);
  const Vector2 corners[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
  // At 90 degrees a corner straight above the pivot, (0, 1), goes to (1, 0), straight to its
  // right.
  for (int i = 0; i < 4; ++i) {
    Vector2 d = corners[i] - centre;  // y up: clockwise is (x, y) -> (x c + y s, y c - x s)
    out[i] = screen.Point(centre + Vector2{d.x * c + d.y * s, d.y * c - d.x * s});
  }
}

void DrawImage(ImDrawList& list, GuiTextures& textures, const Screen& screen, const std::shared_ptr<Texture>& texture,
               const Color& color, const Rect& r, Vector2 pivot, float degrees) {
  ImVec2 q[4];
  Corners(screen, r, pivot, degrees, q);
  // The texture coordinates follow the order of Corners, from the top left clockwise. Without a
  // texture the same quad is filled with the plain colour.
  if (texture)
    list.AddImageQuad(textures.Id(texture), q[0], q[1], q[2], q[3], ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1),
                      ImVec2(0, 1), ToImColor(color));
  else
    list.AddQuadFilled(q[0], q[1], q[2], q[3], ToImColor(color));
}

void DrawPanel(ImDrawList& list, GuiTextures& textures, const Screen& screen, const UIPanel& panel, const Rect& r) {
  ImVec2 a = screen.TopLeft(r), b = screen.BottomRight(r);
  float rounding = std::min(b.x - a.x, b.y - a.y) * 0.04f;
  if (panel.texture)
    list.AddImageRounded(textures.Id(panel.texture), a, b, ImVec2(0, 0), ImVec2(1, 1), ToImColor(panel.color),
                         rounding);
  else
    list.AddRectFilled(a, b, ToImColor(panel.color), rounding);
  // The rim fades with the panel, so a fully transparent panel shows no outline.
  list.AddRect(a, b, ToImColor(Color{1, 1, 1, 1}, 0.25f * panel.color.a), rounding, 0, 2.0f);
}

void DrawToggle(ImDrawList& list, const Screen& screen, const UIToggle& toggle, const Rect& r) {
  // A square box at the left of its rectangle, ticked while on.
  float side = std::min(r.width, r.height);
  // Centred along the height when the rectangle is taller than wide: 40 by 100 puts a box of 40 at
  // 30 above the bottom edge.
  Rect box{r.x, r.y + (r.height - side) * 0.5f, side, side};
  ImVec2 a = screen.TopLeft(box), b = screen.BottomRight(box);
  float w = b.x - a.x;
  list.AddRectFilled(a, b, ToImColor(Color{0, 0, 0, 0.45f * toggle.color.a}), w * 0.18f);
  list.AddRect(a, b, ToImColor(toggle.color), w * 0.18f, 0, std::max(2.0f, w * 0.07f));
  if (!toggle.IsOn()) return;
  // Shares of the box's width serve for both directions because the box is square; y grows
  // downward here, so the second point is the tick's lowest.
  ImVec2 tick[3] = {
      {a.x + w * 0.22f, a.y + w * 0.52f}, {a.x + w * 0.42f, a.y + w * 0.74f}, {a.x + w * 0.8f, a.y + w * 0.28f}};
  list.AddPolyline(tick, 3, ToImColor(toggle.color), 0, std::max(3.0f, w * 0.12f));
}

void DrawSlider(ImDrawList& list, const Screen& screen, const UISlider& slider, const Rect& r) {
  ImVec2 a = screen.TopLeft(r), b = screen.BottomRight(r);
  float mid = (a.y + b.y) * 0.5f, h = b.y - a.y;
  float track = std::max(4.0f, h * 0.22f);
  // The value is used as a share of the track: 0.25 on a track 200 wide puts the knob 50 from its
  // left end.
  float x = a.x + (b.x - a.x) * slider.GetValue();
  list.AddRectFilled({a.x, mid - track * 0.5f}, {b.x, mid + track * 0.5f}, ToImColor(Color{0, 0, 0, 0.5f}), track);
  // Laid over the full dark track, from the left end up to the knob's centre.
  list.AddRectFilled({a.x, mid - track * 0.5f}, {x, mid + track * 0.5f}, ToImColor(slider.color, 0.85f), track);
  float knob = h * (slider.IsDragged() ? UISlider::knobRadius : 0.42f);
  list.AddCircleFilled({x, mid}, knob, ToImColor(slider.color));
  list.AddCircle({x, mid}, knob, ToImColor(Color{0, 0, 0, 0.5f}), 0, 2.0f);
}

// Centres the text as one block in one colour. Unlike DrawLabel it does not split lines: ImGui
// measures and breaks them itself, so several lines share a left edge.
void DrawText(ImDrawList& list, ImFont* font, float size, ImVec2 centre, const Color& color, const std::string& text) {
  ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text.c_str());
  ImVec2 at{centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f};
  list.AddText(font, size, ImVec2(at.x + size * 0.05f, at.y + size * 0.05f), ToImColor(Color{0, 0, 0, color.a}, 0.5f),
               text.c_str());
  list.AddText(font, size, at, ToImColor(color), text.c_str());
}

void DrawScreenElements(ImDrawList& list, GuiTextures& textures, ImFont* font, const Screen& screen,
                        const World& world) {
  for (const ScreenElement* e : ScreenElement::InDrawOrder(world)) {
    Rect r = e->ScreenRect();
    // A ScreenTexture with no texture set goes on to the text test instead of becoming the plain
    // quad that DrawImage would make of it.
    if (auto* t = dynamic_cast<const ScreenTexture*>(e); t && t->texture)
      DrawImage(list, textures, screen, t->texture, t->color, r, {0.5f, 0.5f}, 0);
    else if (auto* text = dynamic_cast<const ScreenText*>(e))
      DrawText(list, font, text->ScaledFontSize() / screen.pixelsPerPoint,
               screen.Point({r.x + r.width * 0.5f, r.y + r.height * 0.5f}), text->color, text->text);
  }
}

// OnGUI's list: GUI pixels have their origin at the top left already.
void DrawGuiList(ImDrawList& list, GuiTextures& textures, ImFont* font, const Screen& screen, const World& world) {
  GUI* gui = world.FindSystem<GUI>();
  if (!gui) return;
  // The command's matrix works in GUI pixels, so it is applied before the division into drawing
  // units.
  auto point = [&](const Matrix3& m, float x, float y) {
    Vector2 p = Apply(m, {x, y});
    return ImVec2(p.x / screen.pixelsPerPoint, p.y / screen.pixelsPerPoint);
  };
  for (const GUICommand& c : gui->Commands()) {
    const Rect& r = c.rect;
    if (c.kind == GUICommand::Kind::Texture) {
      list.AddImageQuad(textures.Id(c.texture), point(c.matrix, r.x, r.y), point(c.matrix, r.x + r.width, r.y),
                        point(c.matrix, r.x + r.width, r.y + r.height), point(c.matrix, r.x, r.y + r.height),
                        ImVec2(0, 0), ImVec2(1, 0), ImVec2(1, 1), ImVec2(0, 1), ToImColor(c.color));
    } else if (c.kind == GUICommand::Kind::Box) {
      // Each corner goes through the matrix by itself, so a turned or skewed box keeps its shape,
      // which a plain rectangle could not.
      list.AddQuadFilled(point(c.matrix, r.x, r.y), point(c.matrix, r.x + r.width, r.y),
                         point(c.matrix, r.x + r.width, r.y + r.height), point(c.matrix, r.x, r.y + r.height),
                         ToImColor(c.color));
    } else if (c.centred) {
      // The matrix moves only the text's anchor; its size comes from the command alone.
      DrawText(list, font, c.fontSize / screen.pixelsPerPoint,
               point(c.matrix, r.x + r.width * 0.5f, r.y + r.height * 0.5f), c.color, c.text);
    } else {
      list.AddText(font, c.fontSize / screen.pixelsPerPoint, point(c.matrix, r.x, r.y), ToImColor(c.color),
                   c.text.c_str());
    }
  }
}

}  // namespace

void HudDrawer::Draw(const World& world, ImFont* font, float pixelsPerPoint) {
  // The background list lies behind ImGui's windows, which keeps the debug overlay on top of the
  // HUD.
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // The height is the one InputBridge::BeginFrame stored, so a resized window is drawn correctly
  // only after that call.
  Screen screen{static_cast<float>(world.input.ScreenHeight()), pixelsPerPoint};
  for (const UICanvas* canvas : world.FindObjectsOfType<UICanvas>()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    // Only the widgets of this canvas: a canvas further down draws its own.
    float scale = canvas->ScaleFactor();
    canvas->GetTransform().ForEachDepthFirst([&](Transform& t) {
      const SceneObject& o = t.Owner();
      const UIRect* rect = o.GetComponent<UIRect>();
      // Returning skips this object alone; the walk still visits its children.
      if (!o.ActiveInHierarchy() || !rect || rect->Canvas() != canvas) return;
      Rect r = rect->ScreenRect();
      // The tests run from back to front: on an object with several of these components the panel
      // lies lowest and the label on top.
      if (const UIPanel* panel = o.GetComponent<UIPanel>(); panel && panel->IsActiveAndEnabled())
        DrawPanel(list, textures, screen, *panel, r);
      if (const UIImage* image = o.GetComponent<UIImage>())
        DrawImage(list, textures, screen, image->texture, IconColor(o, image->color), r, rect->pivot, image->rotation);
      if (const UIButton* button = o.GetComponent<UIButton>(); button && button->IsActiveAndEnabled())
        DrawButton(list, screen, *button, r);
      if (const UIToggle* toggle = o.GetComponent<UIToggle>(); toggle && toggle->IsActiveAndEnabled())
        DrawToggle(list, screen, *toggle, r);
      if (const UISlider* slider = o.GetComponent<UISlider>(); slider && slider->IsActiveAndEnabled())
        DrawSlider(list, screen, *slider, r);
      if (const UILabel* label = o.GetComponent<UILabel>()) DrawLabel(list, font, screen, *label, r, scale);
    });
  }
  DrawScreenElements(list, textures, font, screen, world);
  DrawGuiList(list, textures, font, screen, world);
}

}  // namespace sg::app
