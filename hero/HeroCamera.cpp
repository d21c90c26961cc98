#include "hero/HeroCamera.h"

#include <cmath>

#include "game/guiskript.h"
#include "hero/HeroClimb.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace sg {

void HeroCamera::Start() {
  hero = &GetTransform();
  Log& log = GetWorld().log;
  hClimb = GetComponent<HeroClimb>();
  if (hClimb) {
    Ref<HeroCamera> self(this);
    hClimb->doClimbDel.Add([self](const std::string& s) {
      if (self) self->DoClimb(s);
    });
  }
  if (cam) {
    Vector3 angles = cam->EulerAngles();
    xAngl = angles.y;
    yAngl = angles.x;
    if (Camera* c = cam->Owner().GetComponent<Camera>()) c->nearClipPlane = 0.01f;
  } else {
    log.Error("HeroCamera on \"{}\": no camera object (cam) is set; the view will not follow the hero", Owner().Path());
  }
  curDist = desDist = finalDist = heroDistance;
  if (!headBone) {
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

void HeroCamera::ChooseMode(CameraState state, const char* name, float fieldOfView) {
  lastState = name;
  if (Camera* c = cam->Owner().GetComponent<Camera>()) c->fieldOfView = fieldOfView;
  camState = state;
}

void HeroCamera::FirstPerson() {
  xAngl = hero->EulerAngles().y;
  yAngl = ClampAngle(yAngl, minAngleY / 1.5f, maxAngleY / 1.1f);
  desDist = fpsCamDist;
  Quaternion rotation = Euler(yAngl, xAngl, 0);
  Vector3 head = headBone ? headBone->Position() : hero->Position() + Vector3{0, heroHeight, 0};
  // The eye offset uses the camera's axes of the last frame.
  Vector3 position = head - cam->Forward() * desDist + cam->Up() * (heroHeight / 4);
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

  desDist -= input.GetAxis("Mouse ScrollWheel") * dt * static_cast<float>(zoomRate) * std::fabs(desDist);
  desDist = Clamp(desDist, minDistance, maxDistance);
  finalDist = desDist;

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
  if (world.System<PhysicsWorld>().Linecast(look, sightEnd, collisionLayers, &hit)) {
    float free = Distance(look, hit.point) - offsetFromWall;
    finalDist = free;
    // In front of a wall at once; back out again gently.
    curDist = free > curDist ? Lerp(curDist, free, ease) : free;
  } else {
    curDist = Lerp(curDist, finalDist, ease);
  }
  Vector3 position = heroPosition - view * curDist + lift;

  if (!input.GetKey("LeftShift")) {
    float pitch = orbit ? input.GetAxis("Mouse Y") : PadPitch();
    yAngl += pitch * ySpeed * -0.02f;
  }
  cam->SetRotation(rotation);
  cam->SetPosition(position);
}

float HeroCamera::PadPitch() const {
  return guisSkriptt ? guisSkriptt->InputGetAxis2("Vertical") : GetWorld().input.GetAxis("Mouse Y");
}

float HeroCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Clamp(angle, min, max);
}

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
