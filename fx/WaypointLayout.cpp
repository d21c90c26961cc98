/*
 * Arranges the shown widgets in three steps: collect them and drop those of downed enemies, gather
 * the rectangles to avoid, then give each widget, by marker distance, the first free spot. A
 * placed rectangle becomes an obstacle for the widgets after it, so the sort decides who keeps its
 * place. Results go back through the widget's own Enable and MoveBy.
 */
#include "fx/WaypointLayout.h"

#include <algorithm>

#include "ai/core/AIBehaviors.h"
#include "fx/WaypointWidget.h"
#include "platform/render/Camera.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/waypoints/Waypoint.h"
#include "platform/waypoints/WaypointRegistry.h"

namespace sg {
namespace {

constexpr float heroHeight = 2.0f;     // metres: the hero's box on screen runs from its feet up
constexpr float heroHalfWidth = 0.3f;  // of its height on screen

// The comparisons are strict: rectangles that only share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool AnyOverlap(const Rect& r, const std::vector<Rect>& rects) {
  return std::any_of(rects.begin(), rects.end(), [&](const Rect& o) { return Overlap(r, o); });
}

bool Inside(const Rect& r, float width, float height) {
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}

Rect Moved(Rect r, Vector2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

// An enemy whose health has run out is down: its marker has nothing more to show.
bool TargetDown(const Waypoint& w) {
  // The marker may sit on a child of the enemy, so the search climbs. The nearest agent found
  // decides, and a marker with none above it counts as not down.
  for (const Transform* t = &w.GetTransform(); t; t = t->Parent())
    if (const AIBehaviors* agent = t->Owner().GetComponent<AIBehaviors>()) return agent->GetHealthValue() <= 0;
  return false;
}

}  // namespace

WaypointLayout::KeepOut WaypointLayout::KeepOuts() const {
  KeepOut out;
  const Rect screen{0, 0, static_cast<float>(world.input.ScreenWidth()),
                    static_cast<float>(world.input.ScreenHeight())};
  for (const UICanvas* canvas : world.FindObjectsOfType<UICanvas>()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    canvas->GetTransform().ForEachDepthFirst([&](Transform& t) {
      const SceneObject& o = t.Owner();
      const UIRect* rect = o.GetComponent<UIRect>();
      // A rect that belongs to another canvas is left for that canvas's own turn, so nested
      // canvases do not add it twice.
      if (!o.ActiveInHierarchy() || !rect || rect->Canvas() != canvas) return;
      Rect r = rect->ScreenRect();
      bool wholeScreen = r.x <= 0 && r.y <= 0 && r.x + r.width >= screen.width && r.y + r.height >= screen.height;
      if (wholeScreen && !o.GetComponent<UIPanel>()) return;  // a tint over everything (the hurt flash)
      (o.GetComponent<UIPanel>() ? out.panels : out.controls).push_back(r);
    });
  }
  const WaypointRegistry* registry = WaypointRegistry::Current(world);
  const Camera* camera = registry ? registry->camera.Get() : nullptr;
  if (camera && registry->player) {
    const Transform& eye = camera->GetTransform();
    Vector3 feet = registry->player->Position();
    // A point behind the camera projects mirrored, which would reserve a false area for the hero.
    if (Dot(feet - eye.Position(), eye.Forward()) > 0) {
      Vector3 a = camera->WorldToScreenPoint(feet), b = camera->WorldToScreenPoint(feet + Vector3(0, heroHeight, 0));
      float half = std::fabs(b.y - a.y) * heroHalfWidth;
      out.controls.push_back({a.x - half, std::min(a.y, b.y), 2 * half, std::fabs(b.y - a.y)});
    }
  }
  return out;
}

void WaypointLayout::Arrange() {
  // Later calls in the same frame stop here; a second run would measure widgets already moved or
  // hidden.
  if (arrangedFrame == world.time.FrameCount()) return;
  arrangedFrame = world.time.FrameCount();

  std::vector<WaypointWidget*> shown;
  for (WaypointWidget* w : world.FindObjectsOfType<WaypointWidget>()) {
    if (!w->IsActiveAndEnabled() || !w->IsShown() || !w->m_Waypoint) continue;
    if (TargetDown(*w->m_Waypoint)) {
      w->Enable(false);
      continue;
    }
    shown.push_back(w);
  }
  // The sort is stable, so markers at equal distance keep the order in which they were found.
  std::stable_sort(shown.begin(), shown.end(), [](const WaypointWidget* a, const WaypointWidget* b) {
    return a->m_Waypoint->Distance() < b->m_Waypoint->Distance();
  });

  const float width = static_cast<float>(world.input.ScreenWidth());
  const float height = static_cast<float>(world.input.ScreenHeight());
  const float space = gap * ScreenElement::ScreenScale(world);
  KeepOut keepOut = KeepOuts();
  std::vector<Rect> placed;
  for (WaypointWidget* w : shown) {
    Rect box = w->ScreenBox();
    // Tested before any move, so a widget on a panel is hidden rather than slid out beside it.
    if (AnyOverlap(box, keepOut.panels)) {
      w->Enable(false);
      continue;
    }
    // Nearest place first: where it is, then a step up, down, left and right, then two steps...
    std::vector<Vector2> steps{{0, 0}};
    for (int k = 1; k <= tries; ++k) {
      // The order goes by step count, not by pixels: for a 100 by 40 box with space 4, 104 to the
      // side (k = 1) is tried before 88 up (k = 2). Six tries make 24 moves besides staying put.
      float up = k * (box.height + space), aside = k * (box.width + space);
      steps.insert(steps.end(), {{0, up}, {0, -up}, {-aside, 0}, {aside, 0}});
    }
    // A widget stays where its style put it (a compass ring may reach past the edge) unless it
    // must move; a moved one stays on the screen.
    auto fits = [&](Vector2 by) {
      Rect r = Moved(box, by);
      bool moved = by.x != 0 || by.y != 0;
      return (!moved || Inside(r, width, height)) && !AnyOverlap(r, keepOut.controls) &&
             !AnyOverlap(r, keepOut.panels) && !AnyOverlap(r, placed);
    };
    auto step = std::find_if(steps.begin(), steps.end(), fits);
    // A widget hidden here adds nothing to placed, so its area stays open to those farther away.
    if (step == steps.end()) {
      w->Enable(false);
      continue;
    }
    w->MoveBy(*step);
    placed.push_back(Moved(box, *step));
  }
}

}  // namespace sg
