#pragma once
// Makes a pickup hard to miss: its object bobs up and down about where it was placed, and a
// glint (a child flash) swells and fades at intervals. The turning is Rotate's, on the pickup's
// root. Each pickup starts at its own point of the cycle, taken from where it stands, so a row of
// stars does not bob in step.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

class PickupMotion : public Behaviour {
 public:
  float bobHeight = 0.12f;    // metres above and below the rest position
  float bobPeriod = 1.6f;     // seconds for one rise and fall
  float glintEvery = 2.4f;    // seconds between flashes
  float glintLength = 0.35f;  // seconds a flash lasts
  float glintSize = 1.0f;     // the glint's scale at the height of its flash
  Ref<SceneObject> glint;

  // Runs once when it starts: keeps the rest position and picks the phase.
  void Start() override;
  void Update() override;

 private:
  Vector3 rest{0, 0, 0};
  float phase = 0;  // seconds into the cycle at game time 0
};

}  // namespace sg
