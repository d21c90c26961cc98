#pragma once
// The widget over a marker's target while the target is in view.
#include "fx/WaypointWidget.h"

namespace sg {

class OnScreenWidget : public WaypointWidget {
 public:
  // Each frame: shown only while the target is on screen, and kept over it.
  void Update() override;
  void Position(Vector3 screenPos) override;
};

}  // namespace sg
