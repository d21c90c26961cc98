#pragma once
// Blurs and glows the view while the camera is in water: the camera becomes a small kinematic
// trigger probe on the water layer, and meeting or leaving a water volume switches both
// effects one frame later.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace sg {

class BlurEffect;
class GlowEffect;
class SphereCollider;

class UnderWaterFX : public Behaviour {
 public:
  static constexpr int waterLayer = 4;
  static constexpr float probeRadius = 0.2f;

  BlurEffect* bE = nullptr;  // the three live on the camera object, as long as this does
  GlowEffect* gE = nullptr;
  SphereCollider* sC = nullptr;

  // Starts: the effects are off and the camera object is made the probe.
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Routine Switch(bool on);
};

}  // namespace sg
