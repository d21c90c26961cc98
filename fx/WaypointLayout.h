#pragma once
// Keeps the waypoint widgets readable: once a frame, after every widget has followed its marker,
// the shown widgets are laid out nearest marker first. A widget that covers a HUD control, a
// HUD label or picture, the hero, or a widget already placed moves to the nearest free place
// (stacked above or below, or slid aside); one that finds none, or that touches a shown panel
// (pause, death, level complete), is hidden, so the nearer marker stands for both. A marker on
// an enemy that is down shows no more.
#include <vector>

#include "platform/core/World.h"
#include "platform/math/Math.h"

namespace sg {

class WaypointWidget;

class WaypointLayout : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  static WaypointLayout& Of(World& world) { return world.System<WaypointLayout>(); }

  static constexpr float gap = 4;  // pixels (at a 720-pixel short side) kept between widgets
  static constexpr int tries = 6;  // steps tried each way before a widget is merged away

  // Lays the widgets out, once per frame; every widget's late hook asks, the first one does it.
  void Arrange();

  // What the widgets must keep out of this frame, in screen pixels (origin bottom left).
  struct KeepOut {
    std::vector<Rect> controls;  // HUD controls, labels, pictures and the hero
    std::vector<Rect> panels;    // shown panels: a widget on one hides
  };
  KeepOut KeepOuts() const;

 private:
  long long arrangedFrame = -1;
};

}  // namespace sg
