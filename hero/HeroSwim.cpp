#include "hero/HeroSwim.h"

#include "hero/HeroInput.h"

#include <fmt/format.h>

#include <cmath>

#include "hero/HeroCamera.h"
#include "hero/HeroClimb.h"
#include "hero/HeroEffects.h"
#include "hero/HeroInput.h"
#include "hero/HeroMotor.h"
#include "hero/HeroPhysic.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sg {
namespace {

constexpr float fastStroke = 3;       // stroke factor beyond fastDiveAngle
constexpr float sinkFactor = 1.5f;    // of the lift, pulling a hero above its depth down
constexpr float speedEasing = 4;      // per second, toward 1 m/s above the speed limit
constexpr float ragdollLift = 3;      // of the lift, on every ragdoll bone under water
constexpr float bearingDepth = 0.3f;  // metres under the surface where the water bears a whole bone
constexpr float ragdollTumble = 30;   // rad/s², the random turn of each bone
constexpr float restSqrSpeed = 0.001f;

// Two distances count as equal when they read the same to the centimetre.
bool SameToTheCentimetre(float a, float b) { return fmt::format("{:.2f}", a) == fmt::format("{:.2f}", b); }

}  // namespace

void HeroSwim::Start() {
  hero = &GetTransform();
  rb = GetComponent<RigidBody>();
  liftVector = {0, 2, 0};
  hMove = GetComponent<HeroMotor>();
  hPhys = GetComponent<HeroPhysic>();
  if (hPhys) {
    // A ragdoll that left the water gets its gravity back when it ends.
    hPhys->doPhysDel.Listen(this, [this](const std::string& s) {
      if (s == "End" && !isSwimming && rb) rb->SetUseGravity(true);
    });
  }
  hCam = GetComponent<HeroCamera>();
  hClimb = GetComponent<HeroClimb>();
  if (hCam && hCam->cam) cam = hCam->cam;
  bones.clear();
  hero->ForEachDepthFirst([this](Transform& t) {
    bones.push_back(&t);
    if (t.Owner().name == "root") rootB = &t;
  });
  surfSplash = SpawnEffect(GetWorld(), "FX_WaterSurf", hero->Position());
  if (surfSplash) surfSplash->SetActive(false);
  if (!rb)
    GetWorld().log.Error("HeroSwim on \"{}\": the object has no RigidBody; the hero cannot swim", Owner().Path());
}

void HeroSwim::OnTriggerEnter(Collider& other) {
  if (other.Owner().name != "WaterTrigger") return;
  isSwimming = true;
  distY = other.WorldBounds().Max().y;
  if (hMove) hMove->AllowMove(false);
  if (rb) rb->SetUseGravity(false);
  StartRoutine(LateFX("FX_Splash", 0));
  if (surfSplash) surfSplash->SetActive(true);
}

void HeroSwim::OnTriggerExit(Collider& other) {
  if (other.Owner().name != "WaterTrigger") return;
  isSwimming = false;
  distY = 0;
  // A ragdoll leaving the water gets its control back when it ends.
  if (!Ragdoll()) {
    if (hMove && !Climbing()) hMove->AllowMove(true);
    if (rb) rb->SetUseGravity(true);
  }
  if (surfSplash) surfSplash->SetActive(false);
}

void HeroSwim::FixedUpdate() {
  if (!canSwim || !isSwimming || Climbing() || !rb) return;
  // The motor writes its own drag on every physics step, so the water's drag has to be set again
  // each time and counts only if it is written last.
  rb->SetDrag(waterDrag);
  Floating();
  MoveDive();
  doSwimDel.Raise();
}

void HeroSwim::LateUpdate() { DiveRotation(); }

void HeroSwim::Floating() {
  const float d = std::abs(distY - hero->Position().y);
  // With an offsetToSurf of 1.5, a depth of 1.8 lifts at 2 m/s², 1.2 sinks at 3, and 1.501 reads
  // as 1.50 and gets no force. This narrow band keeps the hero from bobbing between the two.
  if (!SameToTheCentimetre(d, offsetToSurf)) {
    if (d > offsetToSurf)
      rb->AddForce(liftVector, ForceMode::Acceleration);
    else if (!Grounded())
      rb->AddForce(-sinkFactor * liftVector, ForceMode::Acceleration);
    if (Ragdoll()) WaterRagdoll();
    Vector3 v = rb->Velocity();
    // The limit is eased rather than clamped. In a 0.02 s step the factor is 0.08, so a speed of 3
    // m/s drops to 2.84.
    if (SqrMagnitude(v) > maxSqrSpeed)
      rb->SetVelocity(Lerp(v, Normalized(v), GetWorld().time.FixedDeltaTime() * speedEasing));
  }
  FXWaterSurf();
}

void HeroSwim::MoveDive() {
  World& world = GetWorld();
  const HeroInput& in = HeroInput::Of(world);
  const float turn = in.SwimTurn();
  if (turn != 0)
    hero->RotateAround(hero->Position(), hero->Up(), turn * world.time.FixedDeltaTime() * rotationSpeed * Rad2Deg);
  const Vector2 stroke = in.Stroke();
  const float h = stroke.x, v = stroke.y;
  if (h == 0 && v == 0) return;
  // 90 is a level view; more looks down.
  const float alpha = cam ? std::nearbyint(Angle(cam->Forward(), hero->Up())) : 90.0f;
  diveVec = alpha > diveAngle ? -liftVector * waterDrag : Vec3::zero;
  Vector3 direction = Normalized(hero->Right() * h + hero->Forward() * v + diveVec);
  rb->AddForce(direction * (alpha > fastDiveAngle ? swimSpeed * fastStroke : swimSpeed), ForceMode::Acceleration);
}

void HeroSwim::DiveRotation() {
  if (!canSwim || !isSwimming || Grounded() || Ragdoll() || Climbing() || !cam) return;
  const float beta = Angle(cam->Forward(), hero->Up());
  // A level view gives 0 and one 20 degrees downward gives 20. From fastDiveAngle on, the pitch
  // settles at diveAngle.
  const float target = beta < fastDiveAngle ? beta - 90 : diveAngle;
  curAngle = Lerp(curAngle, target, GetWorld().time.DeltaTime() * rotationSpeed);
  // The tilt is added to the bone's present pose, so that pose must be set anew each frame or the
  // tilts would pile up.
  if (curAngle > minDivePitch && rootB) rootB->RotateAround(rootB->Position(), hero->Right(), curAngle);
}

void HeroSwim::WaterRagdoll() {
  Random& random = GetWorld().random;
  for (const Ref<Transform>& bone : bones) {
    if (!bone) continue;
    auto* body = bone->Owner().GetComponent<RigidBody>();
    if (!body) continue;
    body->SetDrag(waterDrag);
    // The water bears a bone's weight as it goes under, and lifts it on top of that: a body
    // floats with its bones just under the surface instead of sinking to the bottom.
    const float borne = Clamp01((distY - bone->Position().y) / bearingDepth);
    body->AddForce((ragdollLift * liftVector - PhysicsWorld::gravity) * borne, ForceMode::Acceleration);
    body->AddTorque(ragdollTumble * random.InsideUnitSphere(), ForceMode::Acceleration);
  }
  if (!rootB || !hPhys) return;
  if (auto* root = rootB->Owner().GetComponent<RigidBody>(); root && SqrMagnitude(root->Velocity()) < restSqrSpeed)
    hPhys->RequestEnd();
}

void HeroSwim::FXWaterSurf() {
  if (!surfSplash) return;
  Vector3 at = hero->Position();
  surfSplash->GetTransform().SetPosition({at.x, distY, at.z});
}

Routine HeroSwim::LateFX(std::string nameFX, float time) {
  co_await WaitSeconds(time);
  SpawnEffect(GetWorld(), nameFX, hero->Position());
}

// In these three checks a missing component reads as false, so the hero can swim without it.
bool HeroSwim::Climbing() const { return hClimb && hClimb->isClimbing; }
bool HeroSwim::Ragdoll() const { return hPhys && hPhys->isRagdoll; }
bool HeroSwim::Grounded() const { return hMove && hMove->grounded; }

SG_COMPONENT(HeroSwim, Behaviour) {
  t.Field("canSwim", &HeroSwim::canSwim);
  t.Field("swimSpeed", &HeroSwim::swimSpeed);
  t.Field("rotationSpeed", &HeroSwim::rotationSpeed);
  t.Field("waterDrag", &HeroSwim::waterDrag);
  t.Field("offsetToSurf", &HeroSwim::offsetToSurf);
  t.State("isSwimming", &HeroSwim::isSwimming);
  t.State("liftVector", &HeroSwim::liftVector);
  t.State("cam", &HeroSwim::cam);
  t.State("distY", &HeroSwim::distY);
  t.State("diveVec", &HeroSwim::diveVec);
  t.State("curAngle", &HeroSwim::curAngle);
  t.State("rootB", &HeroSwim::rootB);
  t.State("surfSplash", &HeroSwim::surfSplash);
  t.Method("Floating", &HeroSwim::Floating);
  t.Method("MoveDive", &HeroSwim::MoveDive);
  t.Method("DiveRotation", &HeroSwim::DiveRotation);
  t.Method("WaterRagdoll", &HeroSwim::WaterRagdoll);
  t.Method("FXWaterSurf", &HeroSwim::FXWaterSurf);
}

}  // namespace sg
