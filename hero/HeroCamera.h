#pragma once
// Places and turns the camera object after all per-frame work: at the hero's head in first
// person, trailing behind and swinging round to the hero's heading in third person, circling
// under free yaw control in orbit. Outside the head it zooms with the scroll axis and keeps in
// front of walls. Climbing forces third person; afterwards the mode last chosen by key returns.
#include <cstdint>
#include <string>

#include "platform/core/Register.h"
#include "platform/math/Math.h"

namespace sg {

class HeroClimb;

class HeroCamera : public Behaviour {
 public:
  enum class CameraState : int32_t { FirstPerson = 0, ThirdPerson = 1, Orbit = 2 };

  LayerMask collisionLayers;
  float heroHeight = 2;  // look-at point above the pivot; scales the lift and the eye offset
  float heroDistance = 5;
  float minDistance = 2;
  float maxDistance = 10;
  int32_t zoomRate = 200;
  float zoomDampening = 5;
  float xSpeed = 200;
  float ySpeed = 200;
  float rotationDampening = 3;
  float offsetFromWall = 0.1f;
  CameraState camState = CameraState::ThirdPerson;
  Ref<Transform> cam;
  Transform* hero = nullptr;  // own transform
  Ref<Transform> headBone;
  int32_t minAngleY = -80;
  int32_t maxAngleY = 80;
  float xAngl = 0;  // yaw, degrees
  float yAngl = 0;  // pitch, degrees; positive looks down
  float curDist = 0;
  float desDist = 0;
  float finalDist = 0;
  std::string lastState = "ThirdPerson";  // the mode last chosen by key
  float fpsCamDist = -0.15f;              // negative puts the eye ahead of the head bone
  Ref<HeroClimb> hClimb;

  // Climb channel handler: any climb forces third person, "None" brings back the chosen mode.
  void DoClimb(const std::string& s);
  void FirstPerson();
  void ThirdPerson();
  void Orbit();
  static float ClampAngle(float angle, float min, float max);

  // Where the rules above still leave the camera inside geometry (the line of sight runs below
  // the view) or inside the hero (a wall right behind it, a fall past a ledge), it goes to the
  // nearest clear point on the way out from the look point, found by a sphere cast; closer to
  // the head than nearHero, it looks over the hero from above instead.
  static constexpr float cameraRadius = 0.08f;  // metres kept clear around the lens
  static constexpr float nearHero = 0.9f;       // metres from the look point: inside the hero
  static constexpr float overHero = 1.2f;       // metres above the look point when that is clear
  // While the hero falls (faster than fallSpeed downward) the camera stays at the height the
  // fall began from, over the hero, and looks down toward it, so it never follows it under the
  // floors and shows their undersides; from the landing on it eases back at fallRecovery per
  // second.
  static constexpr float fallSpeed = 6.0f;  // m/s: a fall, not the way down of a jump
  static constexpr float fallRecovery = 2.5f;
  static constexpr float fallBack = 2.0f;   // metres behind the hero the held camera stands
  static constexpr float fallLook = 0.25f;  // how far the held camera turns from its view to the hero

  void Start() override;
  void LateUpdate() override;

 private:
  // Third person and orbit: zoom, line of sight, placement. `orbit` picks the orbit variant.
  void Outside(bool orbit);
  void ChooseMode(CameraState state, const char* name, float fieldOfView);
  Vector3 ClearPoint(Vector3 look, Vector3 wanted, Vector3 view);
  void HoldOverAFall(Vector3 look, Vector3& position, Quaternion& rotation);

  float lastHeroY = 0;
  bool heroYKnown = false;
  float fallHold = 0;  // 1 while falling, easing to 0 after
  float holdY = 0;     // the camera's height when the fall began
};

}  // namespace sg
