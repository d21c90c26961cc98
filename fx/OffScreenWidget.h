#pragma once
// The widget at the screen's edge (or on the compass ring) while a marker's target is out of
// view, with an arrow turned toward the target.
#include "fx/RotatableGUITexture.h"
#include "fx/WaypointWidget.h"

namespace sg {

class OffScreenWidget : public WaypointWidget {
 public:
  Ref<RotatableGUITexture> m_Arrow;  // optional

  // Each frame: placed, shown only while the target is off screen, the arrow turned after it.
  void Update() override;
  // Throws std::logic_error for an off-screen style that has no placement.
  void Position(Vector3 screenPos) override;
  void Enable(bool enable) override;

  // Degrees from straight up to `fromCentre`, clockwise on screen (negative to the left).
  static float ArrowRotation(Vector2 fromCentre);
  // With the arrow, which may point any way about the widget's centre.
  Rect ScreenBox() const override;

 private:
  void KeepTextsOffTheArrow(float arrowRotation);
};

}  // namespace sg
