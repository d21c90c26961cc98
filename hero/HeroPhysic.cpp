/*
 * Switches the hero between clip-driven motion and a ragdoll made of free bodies. Start gathers
 * the skeleton and makes its bones kinematic triggers; a hard collision or a pending start request
 * then frees them through StartRagdoll. While isRagdoll is set, Update keeps the hero object at
 * the root bone and, once that bone is slow, launches StandUp, which finishes in EndRagdoll.
 * StartRagdoll and EndRagdoll mirror each other: what one turns off, the other turns back on.
 */
#include "hero/HeroPhysic.h"

#include "game/hud/guiskript.h"
#include "hero/HeroAnim.h"
#include "hero/HeroClimb.h"
#include "hero/HeroEffects.h"
#include "hero/HeroMotor.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sg {

void HeroPhysic::Start() {
  hero = &GetTransform();
  rb = GetComponent<RigidBody>();
  hMotion = GetComponent<HeroAnim>();
  hMove = GetComponent<HeroMotor>();
  hClimb = GetComponent<HeroClimb>();
  clips = GetComponent<ClipPlayer>();
  bones.clear();
  hero->ForEachDepthFirst([this](Transform& t) { bones.push_back(&t); });
  // Only a bone with both a collider and a body gets here, so a "root" lacking either leaves
  // rootBone empty. StandUp and RecenterHero then return without doing anything.
  ForEachRagdollBone([this](Transform& bone, Collider& collider, RigidBody& body) {
    collider.SetTrigger(true);
    body.SetKinematic(true);
    if (bone.Owner().name == "root") rootBone = &bone;
  });
  // The bones share the hero's layer: they must not push the hero's own capsule, nor each other
  // (their joints keep them apart). That layer must be the hero's alone.
  if (Owner().Layer() == 0)
    GetWorld().log.Error(
        "HeroPhysic on \"{}\": the hero is on the default layer; its ragdoll bones will push its "
        "capsule (give the hero and its bones a layer of their own)",
        Owner().Path());
  else
    GetWorld().System<PhysicsWorld>().IgnoreLayerCollision(Owner().Layer(), Owner().Layer());
  if (!rb) GetWorld().log.Error("HeroPhysic on \"{}\": the object has no RigidBody", Owner().Path());
}

template <class F>
void HeroPhysic::ForEachRagdollBone(F&& f) {
  for (const Ref<Transform>& bone : bones) {
    // The walk in Start also collects the hero itself. Skipping its name keeps the hero's own
    // capsule from being turned into a trigger or made kinematic.
    if (!bone || bone->Owner().name == Owner().name) continue;
    auto* collider = bone->Owner().GetComponent<Collider>();
    auto* body = bone->Owner().GetComponent<RigidBody>();
    if (collider && body) f(*bone.Get(), *collider, *body);
  }
}

void HeroPhysic::Update() {
  if (!useRagdoll) return;
  const RigidBody* root = rootBone ? rootBone->Owner().GetComponent<RigidBody>() : nullptr;
  // Without a root body the speed reads 0, which counts as lying still.
  const float u = root ? Magnitude(root->Velocity()) : 0.0f;
  if (isRagdoll) {
    RecenterHero();
    // StandUp gives up at once while the hero is off the ground, so a slow moment in mid-air, such
    // as the top of an arc, only leads to another try next frame.
    if (u < endRagdollForce) StartRoutine(StandUp(standUpMotionLength));
    if (end || PullPressed()) EndRagdoll();
  } else if (start) {
    StartRagdoll();
  }
}

void HeroPhysic::OnCollisionEnter(const Collision& c) {
  const float s = Magnitude(c.relativeVelocity);
  if (isRagdoll) return;
  // With the defaults the border is 10 - 2 = 8 m/s: an impact at 8 raises "Land", one at 9 raises
  // "Roll_Impact" alone, and one at 10 raises "Roll_Impact" and also starts the ragdoll.
  doPhysDel.Raise(s > startRagdollForce - hardSoftLandFactor ? "Roll_Impact" : "Land");
  if (s >= startRagdollForce && useRagdoll) {
    StartRagdoll();
    SpawnFX("FX_Dust", c);
    StartRoutine(LateFX("FX_Dust", 1.3f));
  }
}

void HeroPhysic::StartRagdoll() {
  start = true;
  // The bones inherit the hero's motion. With the defaults, a hero moving at (3, -10, 0) gives
  // (3.6, -12, 0), and extraFall makes that (3.6, -16, 0).
  Vector3 v = rb ? rb->Velocity() * velocityMultip : Vec3::zero;
  if (hMotion) hMotion->AllowProceduralMotions(false);
  if (clips) clips->SetEnabled(false);
  if (hClimb) {
    hClimb->ExitClimb();
    hClimb->AllowClimb(false);
  }
  if (hMove) hMove->AllowMove(false);
  // Set before "Start" is raised, so listeners that ask for isRagdoll already see the new state.
  // EndRagdoll clears it before "End" for the same reason.
  isRagdoll = true;
  doPhysDel.Raise("Start");
  SetBonesFree(true, {v.x, v.y - extraFall, v.z});
  start = false;
}

void HeroPhysic::EndRagdoll() {
  end = true;
  if (hMotion) hMotion->AllowProceduralMotions(true);
  if (hClimb) hClimb->AllowClimb(true);
  if (hMove) hMove->AllowMove(true);
  isRagdoll = false;
  if (clips) clips->SetEnabled(true);
  doPhysDel.Raise("End");
  StartRoutine(LateFX("FX_Dust", 0.3f));
  SetBonesFree(false, Vec3::zero);
  end = false;
}

// Both directions go through here, so a bone is either kinematic and a trigger, or dynamic and
// solid. The velocity comes after the switch to dynamic, because a kinematic body is not moved by
// its velocity.
void HeroPhysic::SetBonesFree(bool free, const Vector3& velocity) {
  ForEachRagdollBone([&](Transform&, Collider& collider, RigidBody& body) {
    body.SetKinematic(!free);
    collider.SetTrigger(!free);
    if (!free) return;
    // HeroSwim gives the bones water drag; without this reset it would carry over into the next
    // ragdoll on land.
    body.SetDrag(0);
    body.SetVelocity(velocity);
  });
}

void HeroPhysic::RecenterHero() {
  if (!rootBone) return;
  // The hero is placed by hand here, so speed its own body picks up from gravity must not build up
  // meanwhile.
  if (rb) rb->SetVelocity(Vec3::zero);
  const Vector3 q = rootBone->Position();
  // The share covered grows with the frame time: a 0.005 s frame closes half the gap to the root
  // bone.
  hero->SetPosition(Lerp(hero->Position(), q, GetWorld().time.DeltaTime() * recenterRate));
  rootBone->SetPosition(q);  // moving the hero must not drag the ragdoll along
}

Routine HeroPhysic::StandUp(float sec) {
  if (!Grounded() || !rootBone) co_return;
  // The root bone's forward axis is the chest's.
  const bool back = Angle(rootBone->Forward(), hero->Up()) <= backAngle;
  MainRotation(back ? standUpTurn : -standUpTurn);
  // Cleared before the wait so that Update stops recentring the hero and launches no second
  // StandUp. The motor and climbing stay off until EndRagdoll.
  isRagdoll = false;
  if (clips) {
    clips->SetEnabled(true);
    clips->Stop();
  }
  doPhysDel.Raise(back ? "Back" : "Front");
  co_await WaitSeconds(sec);
  EndRagdoll();
}

// Faces along the body: the skeleton's bones run along their up axis, so the point lies toward
// the feet for a positive f and toward the head for a negative one, as the stand-up clips lie.
void HeroPhysic::MainRotation(float f) {
  // rootBone must be set here; StandUp checks it before calling.
  Vector3 target = rootBone->Position() - rootBone->Up() * f;
  // Levelling the target with the hero makes LookAt turn it about the vertical only, so it stays
  // upright.
  target.y = hero->Position().y;
  if (target == hero->Position()) return;
  hero->LookAt(target);
}

void HeroPhysic::SpawnFX(const std::string& nameFX, const Collision& c) {
  if (c.contacts.empty()) return;
  const ContactPoint& contact = c.contacts.front();
  SpawnEffect(GetWorld(), nameFX, contact.point, FromToRotation(Vec3::up, contact.normal));
}

// The name is taken by value because the routine outlives the call; a reference could dangle after
// the wait. The root bone is checked only after the wait, as it may be gone by then.
Routine HeroPhysic::LateFX(std::string nameFX, float time) {
  co_await WaitSeconds(time);
  if (rootBone) SpawnEffect(GetWorld(), nameFX, rootBone->Position());
}

// Without a motor this is false, so the hero never stands up by itself.
bool HeroPhysic::Grounded() const { return hMove && hMove->grounded; }

bool HeroPhysic::PullPressed() const {
  return GetWorld().input.GetKeyDown("E") || (guisSkriptt && guisSkriptt->key("E"));
}

SG_COMPONENT(HeroPhysic, Behaviour) {
  t.Field("useRagdoll", &HeroPhysic::useRagdoll);
  t.Field("startRagdollForce", &HeroPhysic::startRagdollForce);
  t.Field("endRagdollForce", &HeroPhysic::endRagdollForce);
  t.Field("velocityMultip", &HeroPhysic::velocityMultip);
  t.State("start", &HeroPhysic::start);
  t.State("end", &HeroPhysic::end);
  t.State("isRagdoll", &HeroPhysic::isRagdoll);
  t.Field("hardSoftLandFactor", &HeroPhysic::hardSoftLandFactor);
  t.Field("standUpMotionLength", &HeroPhysic::standUpMotionLength);
  t.State("rootBone", &HeroPhysic::rootBone);
  t.Field("guisSkriptt", &HeroPhysic::guisSkriptt);
  t.Method("StartRagdoll", &HeroPhysic::StartRagdoll);
  t.Method("EndRagdoll", &HeroPhysic::EndRagdoll);
  t.Method("RecenterHero", &HeroPhysic::RecenterHero);
  t.Method("MainRotation", &HeroPhysic::MainRotation);
}

}  // namespace sg
