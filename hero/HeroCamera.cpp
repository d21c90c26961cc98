/*
 * Turns a stored yaw, pitch and distance into one camera pose per late update. A number key picks
 * the mode, and the method for that mode then writes the pose to cam. The two outside views share
 * one path: the zoom sets a wanted distance, the line of sight shortens it, ClearPoint moves the
 * result out of geometry and HoldOverAFall has the last word. Angles and distances carry over
 * between frames and modes, so a new mode starts from what the last one left. The climb channel
 * changes the mode from outside this loop.
 */
#include "hero/HeroCamera.h"

#include <cmath>

#include "game/hud/guiskript.h"
#include "hero/HeroClimb.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace sg {

void HeroCamera::Start() {
  hero = &GetTransform();
  Log& log = GetWorld().log;
  hClimb = GetComponent<HeroClimb>();
  if (hClimb) hClimb->doClimbDel.Listen(this, &HeroCamera::DoClimb);
  if (cam) {
    // Yaw and pitch start from the camera's pose in the scene, so the first frame does not jump to
    // zero angles.
    Vector3 angles = cam->EulerAngles();
    xAngl = angles.y;
    yAngl = angles.x;
    if (Camera* c = cam->Owner().GetComponent<Camera>()) c->nearClipPlane = 0.01f;
  } else {
    log.Error("HeroCamera on \"{}\": no camera object (cam) is set; the view will not follow the hero", Owner().Path());
  }
  // All three start equal, so the view opens at heroDistance instead of easing out from 0.
  curDist = desDist = finalDist = heroDistance;
  if (!headBone) {
    // The walk does not stop at a match: with several objects called "head", the last one in
    // depth-first order is used.
    hero->ForEachDepthFirst([&](Transform& t) {
      if (t.Owner().name == "head") headBone = &t;
    });
    if (!headBone)
      log.Warning("HeroCamera on \"{}\": no head bone; first person looks from {} m above the pivot", Owner().Path(),
                  heroHeight);
  }
}

void HeroCamera::LateUpdate() {
  if (!cam) return;
  const Input& input = GetWorld().input;
  // Keys are read before the switch, so a new mode shows in the same frame. They also work during
  // a climb, until the next climb event forces third person again.
  if (input.GetKeyDown("1"))
    ChooseMode(CameraState::FirstPerson, "FirstPerson", 80);
  else if (input.GetKeyDown("2"))
    ChooseMode(CameraState::Orbit, "Orbit", 70);
  else if (input.GetKeyDown("3"))
    ChooseMode(CameraState::ThirdPerson, "ThirdPerson", 70);

  switch (camState) {
    case CameraState::FirstPerson:
      FirstPerson();
      break;
    case CameraState::ThirdPerson:
      ThirdPerson();
      break;
    case CameraState::Orbit:
      Orbit();
      break;
  }
}

// The name must be one that DoClimb compares against, or the mode cannot come back after a climb.
// DoClimb leaves the field of view alone, so a climb begun in first person keeps 80 degrees.
void HeroCamera::ChooseMode(CameraState state, const char* name, float fieldOfView) {
  lastState = name;
  if (Camera* c = cam->Owner().GetComponent<Camera>()) c->fieldOfView = fieldOfView;
  camState = state;
}

void HeroCamera::FirstPerson() {
  xAngl = hero->EulerAngles().y;
  // First person has tighter limits than the outside views: with -80 and 80 the pitch stays
  // between about -53 and 73 degrees.
  yAngl = ClampAngle(yAngl, minAngleY / 1.5f, maxAngleY / 1.1f);
  // This overwrites the zoom. Back in an outside view, the clamp lifts the distance from -0.15 to
  // minDistance.
  desDist = fpsCamDist;
  Quaternion rotation = Euler(yAngl, xAngl, 0);
  Vector3 head = headBone ? headBone->Position() : hero->Position() + Vector3{0, heroHeight, 0};
  // The eye offset uses the camera's axes of the last frame.
  Vector3 position = head - cam->Forward() * desDist + cam->Up() * (heroHeight / 4);
  // Added after the rotation is built, so it shows and is clamped in the next frame. At ySpeed 200
  // an axis value of 1 turns the view up by 4 degrees.
  yAngl += GetWorld().input.GetAxis("Mouse Y") * ySpeed * -0.02f;
  cam->SetRotation(rotation);
  cam->SetPosition(position);
}

void HeroCamera::ThirdPerson() { Outside(false); }
void HeroCamera::Orbit() { Outside(true); }

void HeroCamera::Outside(bool orbit) {
  World& world = GetWorld();
  const Input& input = world.input;
  const float dt = world.time.DeltaTime();

  // The step grows with the distance, so zooming feels even near and far. At 5 m, with a rate of
  // 200, a dt of 0.02 and a scroll of 0.1, it is 2 m.
  desDist -= input.GetAxis("Mouse ScrollWheel") * dt * static_cast<float>(zoomRate) * std::fabs(desDist);
  desDist = Clamp(desDist, minDistance, maxDistance);
  finalDist = desDist;

  // Third person starts from the camera's actual heading each frame and closes part of the gap: 6%
  // at a dampening of 3 and a dt of 0.02.
  if (orbit)
    xAngl += input.GetAxis("Mouse X") * xSpeed * 0.02f;
  else
    xAngl = LerpAngle(cam->EulerAngles().y, hero->EulerAngles().y, rotationDampening * dt);
  yAngl = ClampAngle(yAngl, static_cast<float>(minAngleY), static_cast<float>(maxAngleY));

  Quaternion rotation = Euler(yAngl, xAngl, 0);
  Vector3 view = rotation * Vec3::forward;
  Vector3 lift{0, heroHeight / (orbit ? 1.5f : 1.2f), 0};
  Vector3 heroPosition = hero->Position();
  Vector3 desired = heroPosition - view * desDist + lift;
  Vector3 look = heroPosition + Vector3{0, heroHeight, 0};
  Vector3 sightEnd = orbit ? desired : desired - Vec3::up + Vec3::forward;

  RaycastHit hit;
  float ease = dt * zoomDampening;
  // With a wall 3 m from the look point, free is 2.9. A curDist of 5 drops to 2.9 at once, while a
  // curDist of 2 moves a tenth of the way, to 2.09, when ease is 0.1.
  if (world.System<PhysicsWorld>().Linecast(look, sightEnd, collisionLayers, &hit)) {
    float free = Distance(look, hit.point) - offsetFromWall;
    finalDist = free;
    // In front of a wall at once; back out again gently.
    curDist = free > curDist ? Lerp(curDist, free, ease) : free;
  } else {
    curDist = Lerp(curDist, finalDist, ease);
  }
  Vector3 position = ClearPoint(look, heroPosition - view * curDist + lift, view);
  // The fall tilt goes into a copy, so it does not leak into the stored pitch.
  Quaternion shown = rotation;
  HoldOverAFall(look, position, shown);

  // Holding left shift freezes the pitch in both outside views.
  if (!input.GetKey("LeftShift")) {
    float pitch = orbit ? input.GetAxis("Mouse Y") : PadPitch();
    yAngl += pitch * ySpeed * -0.02f;
  }
  cam->SetRotation(shown);
  cam->SetPosition(position);
}

Vector3 HeroCamera::ClearPoint(Vector3 look, Vector3 wanted, Vector3 view) {
  PhysicsWorld& physics = GetWorld().System<PhysicsWorld>();
  Vector3 out = wanted - look;
  float reach = Magnitude(out);
  // The direction below divides by reach, so a point on top of the look point is returned as it
  // is.
  if (reach < 1e-4f) return wanted;
  RaycastHit hit;
  Vector3 at = wanted;
  if (physics.SphereCast(look, cameraRadius, out / reach, reach, collisionLayers, &hit))
    at = look + out / reach * hit.distance;
  // A wall that stops the lens 0.3 m from the look point sends it up to 1.2 m above that point and
  // then at most 0.3 m back.
  if (Distance(at, look) >= nearHero) return at;
  float up = overHero;
  if (physics.SphereCast(look, cameraRadius, Vec3::up, overHero, collisionLayers, &hit)) up = hit.distance;
  Vector3 over = look + Vec3::up * up;
  // From above, back along the view as far as is clear, up to where the camera stood.
  float back = Distance(at, look);
  if (physics.SphereCast(over, cameraRadius, -view, back, collisionLayers, &hit)) back = hit.distance;
  return over - view * back;
}

void HeroCamera::HoldOverAFall(Vector3 look, Vector3& position, Quaternion& rotation) {
  const float dt = GetWorld().time.DeltaTime();
  // A paused frame has no speed to measure and would divide by zero.
  if (dt <= 0) return;
  float y = hero->Position().y;
  // The first call has no earlier height, so it counts as standing still.
  float vertical = heroYKnown ? (y - lastHeroY) / dt : 0;
  lastHeroY = y;
  heroYKnown = true;
  if (vertical < -fallSpeed) {
    // The height is taken only when no hold is left, so a second drop during the recovery keeps
    // the first one's height.
    if (fallHold <= 0) holdY = cam->Position().y;
    fallHold = 1;
  } else {
    // At 2.5 per second a full hold fades in 0.4 seconds.
    fallHold = std::max(0.0f, fallHold - fallRecovery * dt);
  }
  // A camera already at or above the held height needs no lifting.
  if (fallHold <= 0 || position.y >= holdY) return;
  // Over the hero at the height the fall began, as far up as is clear, and a little back along
  // the view where that is clear too: the pit below it is open, the floors beside it are not.
  PhysicsWorld& physics = GetWorld().System<PhysicsWorld>();
  RaycastHit hit;
  float up = std::max(0.0f, holdY - look.y);
  if (physics.SphereCast(look, cameraRadius, Vec3::up, up, collisionLayers, &hit)) up = hit.distance;
  Vector3 over = look + Vec3::up * up;
  Vector3 back = rotation * Vec3::forward;
  back.y = 0;
  float reach = fallBack;
  // A view straight up or down has no level direction to back away along, so the camera stays
  // directly above.
  if (Magnitude(back) > 1e-3f) {
    back = -Normalized(back);
    if (physics.SphereCast(over, cameraRadius, back, fallBack, collisionLayers, &hit)) reach = hit.distance;
    over += back * reach;
  }
  position = Lerp(position, over, fallHold);
  // Measured from the blended position, so it must follow the Lerp. Both position and turn fade
  // with fallHold, which avoids a jump at the landing.
  Vector3 toHero = look - position;
  // Half way toward the hero: the way ahead stays in view, and an edge the hero went over does not
  // fill it.
  if (Magnitude(toHero) > 1e-3f) rotation = Slerp(rotation, LookRotation(Normalized(toHero)), fallLook * fallHold);
}

// The HUD's axis replaces the mouse when a HUD is set.
float HeroCamera::PadPitch() const {
  return guisSkriptt ? guisSkriptt->InputGetAxis2("Vertical") : GetWorld().input.GetAxis("Mouse Y");
}

// Takes off one full turn at most before limiting: 365 becomes 5, and -370 becomes -10.
float HeroCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Clamp(angle, min, max);
}

// The mode is looked up by name in lastState, which a climb does not change. A name that matches
// none of the three leaves third person in place.
void HeroCamera::DoClimb(const std::string& s) {
  if (s != "None") {
    camState = CameraState::ThirdPerson;
    return;
  }
  if (lastState == "FirstPerson")
    camState = CameraState::FirstPerson;
  else if (lastState == "ThirdPerson")
    camState = CameraState::ThirdPerson;
  else if (lastState == "Orbit")
    camState = CameraState::Orbit;
}

// The names stand in the order of the enum's values, 0 to 2.
SG_ENUM(HeroCamera::CameraState, "FirstPerson", "ThirdPerson", "Orbit");

SG_COMPONENT(HeroCamera, Behaviour) {
  t.Field("collisionLayers", &HeroCamera::collisionLayers);
  t.Field("heroHeight", &HeroCamera::heroHeight).Range(0, maxLength);
  t.Field("heroDistance", &HeroCamera::heroDistance);
  t.Field("minDistance", &HeroCamera::minDistance);
  t.Field("maxDistance", &HeroCamera::maxDistance);
  t.Field("zoomRate", &HeroCamera::zoomRate);
  t.Field("zoomDampening", &HeroCamera::zoomDampening);
  t.Field("xSpeed", &HeroCamera::xSpeed);
  t.Field("ySpeed", &HeroCamera::ySpeed);
  t.Field("rotationDampening", &HeroCamera::rotationDampening);
  t.Field("offsetFromWall", &HeroCamera::offsetFromWall);
  t.Field("guisSkriptt", &HeroCamera::guisSkriptt);
  t.Field("camState", &HeroCamera::camState);
  t.Field("cam", &HeroCamera::cam);
  t.Field("headBone", &HeroCamera::headBone);
  t.State("minAngleY", &HeroCamera::minAngleY);
  t.State("maxAngleY", &HeroCamera::maxAngleY);
  t.State("xAngl", &HeroCamera::xAngl);
  t.State("yAngl", &HeroCamera::yAngl);
  t.State("curDist", &HeroCamera::curDist);
  t.State("desDist", &HeroCamera::desDist);
  t.State("finalDist", &HeroCamera::finalDist);
  t.State("lastState", &HeroCamera::lastState);
  t.Field("fpsCamDist", &HeroCamera::fpsCamDist);
  t.Method("DoClimb", &HeroCamera::DoClimb);
}

}  // namespace sg
