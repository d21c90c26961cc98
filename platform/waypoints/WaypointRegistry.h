#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace sg {

class Camera;

// How a marker whose target is out of view is shown: on a ring around the screen's centre
// (Compass) or pushed to the screen's edge (Clamp).
enum class OffScreenStyle { Compass = 0, Clamp = 1 };

// The scene's waypoint settings, one per scene: the camera markers are seen through, where the
// player is (distances are measured from there), how off-screen markers are shown, the widget
// templates each marker copies, and how markers fade with distance.
class WaypointRegistry : public Behaviour {
 public:
  Ref<Camera> camera;     // unset: the main camera when the registry wakes
  Ref<Transform> player;  // unset: the object tagged "Player" (else the camera)
  OffScreenStyle offScreenStyle = OffScreenStyle::Clamp;
  float safeMargin = 0.1f;   // fraction of the screen kept clear at each edge
  float compassSize = 0.8f;  // the compass ring's diameter, as a fraction of the screen's height
  std::shared_ptr<Prefab> onScreenWidget;
  std::shared_ptr<Prefab> offScreenWidget;
  float fadeStart = 40;  // metres: full strength up to here
  float fadeEnd = 200;   // metres: faded to farAlpha from here on
  float farAlpha = 0.35f;
  float pulseRate = 1.5f;  // pulses per second of the Pulsing style

  // The live registry of the world, or null.
  static WaypointRegistry* Current(const World& world);
  // The fall-off of a marker's strength with distance: 1 near, farAlpha far, linear between.
  float DistanceFade(float metres) const;
  // Where distances are measured from.
  Vector3 PlayerPosition() const;

  // Runs when the registry is created with its scene; the camera and the player are found then.
  void Awake() override;
};

}  // namespace sg
