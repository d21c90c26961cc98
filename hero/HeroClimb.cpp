/*
 * Runs climbing as a state machine that Update steps once per frame. A press of E makes Check look
 * for a hold; Attach then takes the body over from physics and the motor, and the method for the
 * current state glides the hero toward its target. Moves that need confirming run as timed
 * routines, which own the state until their window closes. To end a climb, a method sets the state
 * to None, and the next Update calls ExitClimb to give the body back. Enter tells the other
 * components of a change, while a direct assignment to climbState stays silent.
 */
#include "hero/HeroClimb.h"

#include <cmath>
#include <cstdio>

#include "game/hud/guiskript.h"
#include "hero/HeroMotor.h"
#include "hero/HeroSwim.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sg {
namespace {

constexpr float airProbe = 0.4f;       // upward probe length in the air
constexpr float maxGrabAngle = 60.0f;  // the hero must face an edge closer than this
constexpr float shortReach = 1.0f;     // a hold up to this far above is a short hop
constexpr float arrived = 0.1f;        // within this of its target a glide is done
constexpr float glideRate = 8.0f;      // glides to grab points, per climbSpeed
constexpr float wallClimbRate = 1.3f;
// Wider than the hanging height itself, so the change to Edge comes before the hands reach the
// top.
constexpr float topBand = 1.1f;   // wall climbing turns to hanging this many edge heights below the top
constexpr float hangEnd = 0.44f;  // along an edge, in its own units: hanging past the end
constexpr float edgeEnd = 0.5f;   // ... and letting go
constexpr float cornerProbeRadius = 0.2f;
constexpr float cornerProbeLength = 0.3f;
constexpr float cornerSide = 0.4f;
constexpr float shimmySlow = 0.2f;
constexpr float sharpCornerRate = 4.0f;  // corners past `gentleCorner` degrees
constexpr float gentleCornerRate = 15.0f;
constexpr float gentleCorner = 15.0f;
constexpr float cornerDone = 0.01f;  // degrees
constexpr float closeGap = 0.1f;     // distance corrections speed up beyond this gap
constexpr float letGoPush = 2.0f;    // downward velocity change on letting go
// topRise lies above topRiseSpan so that the glide, which slows toward its target, still crosses
// the span and moves on to the forward part.
constexpr float topRise = 2.3f, topAhead = 1.5f, topRiseSpan = 2.1f, topDone = 0.7f;
constexpr float topRiseRate = 4.5f, topAheadRate = 4.0f;
constexpr float ledgeLift = 0.3f, ledgeAhead = 2.0f, ledgeDrop = 3.0f, ledgeDone = 1.8f;
constexpr float ledgeRiseRate = 5.0f, ledgeOverRate = 9.0f;
constexpr float ledgeRay = 1.0f;  // height and length of the vault probe

constexpr float overhangHang = 2.2f;
constexpr float prepareWindow = 0.9f, preTopWindow = 0.8f, preShortWindow = 0.75f;
constexpr float fallBackDelay = 0.2f, preShortFallBack = 0.3f;
constexpr float slowShimmy = 0.35f, fastShimmy = 1.4f;

// Names are matched whole. A "Top" in the name later allows a pull-up, and an "Oh" marks an
// overhang.
bool IsEdge(const std::string& name) {
  return name == "climbObject" || name == "climbObjectTop" || name == "climbObjectTopOh" || name == "climbObjectOh";
}

// Distances count as equal when they read the same to two decimal places.
bool SameToCentimetres(float a, float b) {
  // This leaves a small dead band in which no correction runs: 0.296 and 0.304 both read "0.30",
  // while 0.306 reads "0.31". An exact comparison would keep the hero trembling around its
  // distance.
  char x[32], y[32];
  std::snprintf(x, sizeof x, "%.2f", a);
  std::snprintf(y, sizeof y, "%.2f", b);
  return std::string(x) == y;
}

}  // namespace

void HeroClimb::Start() {
  hero = &GetTransform();
  rb = GetComponent<RigidBody>();
  climbState = ClimbState::None;
  // This applies to the two layers as a whole, not just to this hero.
  GetWorld().System<PhysicsWorld>().IgnoreLayerCollision(climbIgnoredLayer, climbLayer);
  hMove = GetComponent<HeroMotor>();
  hSwim = GetComponent<HeroSwim>();
  // Check overwrites checkDistance with the short air probe, so the configured reach is kept here.
  cacheDist = checkDistance;
  if (!guisSkriptt)
    GetWorld().log.Error("HeroClimb on \"{}\": guisSkriptt (the HUD) is not set; only the keyboard climbs",
                         Owner().Path());
}

// E counts from either the keyboard or the HUD, but the axes come from the HUD alone when one is
// set. The keyboard gives climb for the frame of the press, the HUD for as long as its key reads
// true. Routines call this again when a window closes, to see whether E is held at that moment.
HeroClimb::ClimbInput HeroClimb::ReadInput() const {
  const Input& keys = GetWorld().input;
  bool pull = guisSkriptt && guisSkriptt->key("E");
  ClimbInput in;
  in.climb = keys.GetKeyDown("E") || pull;
  in.held = keys.GetKey("E") || pull;
  in.vertical = guisSkriptt ? guisSkriptt->InputGetAxis("Vertical") : keys.GetAxis("Vertical");
  in.horizontal = guisSkriptt ? guisSkriptt->InputGetAxis("Horizontal") : keys.GetAxis("Horizontal");
  return in;
}

void HeroClimb::Update() {
  if (!canClimb) return;
  input = ReadInput();
  // Check comes before the switch, so a hold found now is acted on in the same frame.
  Check();
  if (!isClimbing) return;
  switch (climbState) {
    case ClimbState::WallClimb:
      WallClimb();
      break;
    case ClimbState::LedgeJump:
      LedgeJump();
      break;
    case ClimbState::WallJump:
      WallJump();
      break;
    case ClimbState::Prepare:
    case ClimbState::PreShort:
      return;  // a routine drives these
    case ClimbState::Climb:
      Climb();
      break;
    case ClimbState::Edge:
      EdgeMovement();
      break;
    // The routine ends this state; here the hero is only kept at its distance from the hold.
    case ClimbState::Overhang:
      KeepWallDistance();
      KeepEdgeHeight();
      return;
    case ClimbState::Top:
      PullUp();
      break;
    case ClimbState::Corner:
      CornerLerp(climbSpeed);
      break;
    // State methods let go by setting None, and the release happens here one frame later. reset
    // stops it from repeating until another state has run.
    case ClimbState::None:
      if (!reset) ExitClimb();
      return;
  }
  reset = false;
}

// ---- detection

void HeroClimb::Check() {
  if (!input.climb) return;
  // A new hold can be taken only from free movement or from hanging on an edge, and with a motor
  // only while isAfterTap is set. Presses during a glide or a window start nothing new.
  if (!(climbState == ClimbState::None || climbState == ClimbState::Edge) || (hMove && !hMove->isAfterTap)) return;

  const Vector3 p = hero->Position(), up = hero->Up(), forward = hero->Forward();
  const Vector3 hands = p + up * heightOffsetToEdge;
  // A ledge found here is not final: an edge or wall met by the cast below can still take its
  // place.
  CheckLedge();

  // In the air only holds within 0.4 of the hands are caught; on the ground, in water or on an
  // edge the configured reach applies.
  bool inAir = !Grounded() && climbState == ClimbState::None && !Swimming();
  checkDistance = inAir ? airProbe : cacheDist;
  RaycastHit hit;
  // The capsule lies along the facing direction, from one metre ahead of the hands to one behind,
  // and is swept upward, so it meets holds above the hero on either side of the wall face.
  bool found = GetWorld().System<PhysicsWorld>().CapsuleCast(hands + forward, hands - forward, checkRadius, up,
                                                             checkDistance, climbLayers, &hit);
  // Hanging on an edge goes on without a hit, because a pull-up needs no further hold.
  if (!found && climbState != ClimbState::Edge) return;

  // A top edge leads to a pull-up whatever is above it; a wall does so only when nothing is found.
  // lastHeroPos is the point PullUp measures from, so it is set before the window starts.
  if ((!found && (isPullUp || isWall)) || (found && isPullUp)) {
    isClimbing = true;
    lastHeroPos = p;
    if (!isPreparing) StartRoutine(PreTop());
    return;
  }
  if (!found) return;

  const std::string& name = hit.object->name;
  Transform* held = &hit.object->GetTransform();
  // The sweep can meet the edge already in hand, which must not count as a new one.
  if (IsEdge(name) && held != curT.Get()) {
    // The right axes are compared, so an edge turned 45 degrees from the hero is taken and one
    // turned 90 is refused.
    if (Angle(hero->Right(), held->Right()) >= maxGrabAngle) return;
    Attach(hit);
    bool top = name == "climbObjectTop" || name == "climbObjectTopOh";
    if (Grounded()) {
      Enter(ClimbState::WallJump, "WallJump");
      if (top) isPullUp = true;
      if (name == "climbObjectOh" || name == "climbObjectTopOh") isOverhang = true;
      return;
    }
    if (climbState == ClimbState::None) {
      Enter(ClimbState::Climb, "Catch");
    } else if (climbState == ClimbState::Edge) {
      // A hold 1.4 above takes the long move through Prepare, one 0.6 above the short hop through
      // PreShort.
      if (hit.distance > shortReach) {
        if (!isPreparing) StartRoutine(Prepare());
        if (name == "climbObjectOh") isOverhang = true;
      } else if (!isPreShort) {
        StartRoutine(PreShort(ClimbState::Climb));
      }
    }
    // Set for the hold just reached, so the next press of E there starts the pull-up. An
    // unconfirmed window clears it again.
    if (top) isPullUp = true;
    if (name == "climbObjectTopOh") isOverhang = true;
    return;
  }

  bool area = name == "climbArea";
  if (!(name == "climbWall" || (area && climbState != ClimbState::WallClimb && climbState != ClimbState::WallJump)))
    return;
  Attach(hit);
  if (!area) {
    // Remembered for later: once the hero hangs at the wall's top with nothing above, E pulls it
    // up.
    isWall = true;
    if (Grounded() || Swimming())
      Enter(ClimbState::WallJump, "WallJump");
    else
      Enter(ClimbState::WallClimb, "WallClimb");
  } else if (isPreShort || Grounded()) {
    Enter(ClimbState::WallJump, "WallClimb");  // first onto the patch
  } else {
    // Away from the ground, E must still be held when the window closes; WallJump then glides the
    // hero onto the patch.
    StartRoutine(PreShort(ClimbState::WallJump));
  }
}

// Looks one metre ahead from one metre above the pivot, and only from the ground. It does not go
// through Attach, so the hero keeps its own heading and lastT stays unchanged.
void HeroClimb::CheckLedge() {
  if (!Grounded()) return;
  const Vector3 p = hero->Position();
  RaycastHit hit;
  if (!GetWorld().System<PhysicsWorld>().Raycast(p + hero->Up() * ledgeRay, hero->Forward(), ledgeRay, climbLayers,
                                                 &hit) ||
      hit.object->name != "climbLedge")
    return;
  isClimbing = true;
  Grip(true);
  isLedgeEnd = false;
  curT = &hit.object->GetTransform();
  lastHeroPos = p;
  Enter(ClimbState::LedgeJump, "Ledge");
}

void HeroClimb::Attach(const RaycastHit& hit) {
  isClimbing = true;
  Grip(true);
  nextPoint = hit.point;
  // The old hold is saved before it is replaced, because a move that is not confirmed returns to
  // it.
  lastT = curT;
  curT = &hit.object->GetTransform();
  hero->SetRotation(curT->Rotation());
  inClimbRot = true;
  // Kept for ExitClimb, which takes the heading from it.
  rot = hero->Rotation();
}

// ---- moves

void HeroClimb::ExitClimb() {
  // The grip goes first: a kinematic body would not take up the push below.
  Grip(false);
  atHangR = atHangL = isWall = isPullUp = false;
  curT = nullptr;
  lastT = nullptr;
  if (rb) rb->AddForce(-Vec3::up * letGoPush, ForceMode::VelocityChange);
  if (inClimbRot) {
    // Only the yaw survives, so a hero leaving a leaning wall stands upright again.
    hero->SetRotation(Euler(0, EulerAngles(rot).y, 0));
    inClimbRot = false;
  }
  isClimbing = false;
  // The "None" event also brings the camera back to its chosen mode.
  Enter(ClimbState::None, "None");
  reset = true;
}

// On the ground the hero rises until the grab point is within 2.5 m, then glides to it. Once off
// the ground the kind of hold decides: a patch is glided onto first, a wall is climbed at once,
// and an edge goes on through Climb.
void HeroClimb::WallJump() {
  const float dt = GetWorld().time.DeltaTime();
  if (Grounded()) {
    if (Distance(hero->Position(), nextPoint) <= 2.5f)
      Climb();
    else
      hero->Translate(hero->Up() * dt * climbSpeed * glideRate);  // rise (in the hero's own frame)
  } else if (HoldIs("climbArea")) {
    Vector3 target = HangingSpot(nextPoint);
    hero->SetPosition(Lerp(hero->Position(), target, dt * climbSpeed * glideRate));
    if (Distance(hero->Position(), target) <= arrived) Enter(ClimbState::WallClimb, "WallClimb");
  } else if (HoldIs("climbWall")) {
    Enter(ClimbState::WallClimb, "WallClimb");
  } else {
    Climb();
  }
}

// Three stages in one state: up past the ledge, forward over it, then down until the motor reports
// ground.
void HeroClimb::LedgeJump() {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  const float dt = GetWorld().time.DeltaTime();
  const Vector3 p = hero->Position();
  const float top = curT->Position().y;
  // The target lies 0.3 above the ledge's origin because the glide slows as it nears its end.
  // Aimed at the origin itself, it might not get past the height test below.
  const Vector3 lift{lastHeroPos.x, top + ledgeLift, lastHeroPos.z};
  const Vector3 over = lift + hero->Forward() * ledgeAhead;
  // Taken from the present position each frame, so the descent keeps a steady pace instead of
  // slowing down.
  const Vector3 drop = p - hero->Up() * ledgeDrop;
  if (p.y <= top && !isLedgeEnd) {
    hero->SetPosition(Lerp(p, lift, dt * climbSpeed * ledgeRiseRate));
    return;
  }
  if (p.y > top && !isLedgeEnd) hero->SetPosition(Lerp(p, over, dt * climbSpeed * ledgeOverRate));
  // Less than the 2 m of ledgeAhead, so the forward glide passes it before it runs out. isLedgeEnd
  // then keeps the first two stages from starting again.
  if (Distance(hero->Position(), lift) >= ledgeDone) {
    isLedgeEnd = true;
    hero->SetPosition(Lerp(hero->Position(), drop, dt * climbSpeed));
    if (Grounded()) climbState = ClimbState::None;
  }
}

void HeroClimb::WallClimb() {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  const Vector3 local = InHold();
  // The height is measured from the hold's origin, without regard to sign. With heightOffsetToEdge
  // at 2, hanging begins within 2.2 of it.
  if (std::abs(local.y) < topBand * heightOffsetToEdge) {
    Enter(ClimbState::Edge, "Edge");
  } else {
    KeepWallDistance();
    const Vector3 p = hero->Position(), up = hero->Up();
    if (input.vertical == 0) {
      inputVec = p;
    } else {
      if (input.vertical > 0) {
        // The target stays one unit ahead of the hero, which makes the climb an even climbSpeed
        // times 1.3 per second.
        inputVec = p + up;
      } else {
        inputVec = p - up;
        // Going down ends where the wall no longer reaches in front of the hero, or at the ground.
        bool wallAhead =
            GetWorld().System<PhysicsWorld>().Raycast(p, hero->Forward(), offsetToWall, climbLayers, nullptr);
        if (!wallAhead || Grounded()) climbState = ClimbState::None;
      }
      hero->SetPosition(Lerp(p, inputVec, GetWorld().time.DeltaTime() * climbSpeed * wallClimbRate));
    }
  }
  if (input.climb && !Grounded()) climbState = ClimbState::None;  // let go
}

// Moves the hero along its own axes until dist matches desiredDist. With smoothDistanceSpeed at 2,
// a gap over 0.1 closes at 4k and a smaller one at 0.5k, so the hero settles without overshooting;
// when too close it backs off at 2k.
void HeroClimb::SmoothToSpot(float dist, float desiredDist, const Vector3& positive, const Vector3& negative) {
  if (SameToCentimetres(dist, desiredDist)) return;
  const float k = climbSpeed * GetWorld().time.DeltaTime();
  if (dist > desiredDist) {
    float c = dist - desiredDist > closeGap ? k * 2 * smoothDistanceSpeed : k / smoothDistanceSpeed;
    hero->Translate(positive * c);
  } else if (dist < desiredDist) {
    hero->Translate(negative * (k * smoothDistanceSpeed));
  }
}

void HeroClimb::KeepWallDistance() {
  if (curT) SmoothToSpot(std::abs(InHold().z), offsetToWall, Vec3::forward, -Vec3::forward);
}

void HeroClimb::KeepEdgeHeight() {
  if (curT) SmoothToSpot(std::abs(InHold().y), heightOffsetToEdge, Vec3::up, -Vec3::up);
}

// Needs nextPoint from Attach or a routine. The glide covers a share of what is left each frame,
// so arrival is a distance below 0.1 and not an exact match.
void HeroClimb::Climb() {
  Vector3 target = HangingSpot(nextPoint);
  hero->SetPosition(Lerp(hero->Position(), target, GetWorld().time.DeltaTime() * climbSpeed * glideRate));
  if (Distance(hero->Position(), target) > arrived) return;
  if (isOverhang)
    StartRoutine(Overhang());
  else
    Enter(ClimbState::Edge, "Edge");
}

void HeroClimb::EdgeMovement() {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  // Measured in the edge's own units from its middle. At 0.46 the hero hangs at the right end, at
  // 0.5 or more it lets go.
  const float along = InHold().x;
  KeepWallDistance();
  KeepEdgeHeight();
  if (input.vertical < 0) {
    climbState = ClimbState::None;  // drop
  } else {
    if (along >= hangEnd) {
      // Raised in each frame spent at the end, so listeners must accept repeats.
      doClimbDel.Raise("HangR");
      atHangR = true;
      if (along >= edgeEnd) climbState = ClimbState::None;
    }
    if (along <= -hangEnd) {
      doClimbDel.Raise("HangL");
      atHangL = true;
      if (along <= -edgeEnd) climbState = ClimbState::None;
    }
  }
  if (input.horizontal == 0) return;

  const bool rightward = input.horizontal > 0;
  const Vector3 p = hero->Position();
  const Vector3 handsOnEdge = p + hero->Forward() * offsetToWall + hero->Up() * heightOffsetToEdge;
  // CornerLerp subtracts this along the hero's right axis, so -0.4 puts the target 0.4 further to
  // the right of the hit.
  cornerSideOffset = rightward ? -cornerSide : cornerSide;
  RaycastHit hit;
  if (GetWorld().System<PhysicsWorld>().SphereCast(handsOnEdge, cornerProbeRadius,
                                                   rightward ? hero->Right() : -hero->Right(), cornerProbeLength,
                                                   climbLayers, &hit)) {
    nextPoint = hit.point;
    lastT = curT;
    curT = &hit.object->GetTransform();
    inClimbRot = true;
    rot = hero->Rotation();
    // This replaces a None set above: at an edge's end with another hold beside it, the hero goes
    // round the corner instead of falling.
    Enter(ClimbState::Corner, "Corner");
  }
  // One pull at a time; a second routine would reset edgeSpeed in the middle of the first.
  if (!speedInterval) StartRoutine(SpeedInterval(shimmySlow, climbSpeed));
  const float step = (rightward ? 1.0f : -1.0f) * GetWorld().time.DeltaTime() * edgeSpeed;
  // Follows the hold's axis, not the hero's, so small errors in the heading do not carry the hands
  // off the edge.
  hero->SetPosition(hero->Position() + curT->Right() * step);
  if (std::abs(along) < hangEnd && (atHangR || atHangL)) {
    doClimbDel.Raise("Edge");
    atHangR = atHangL = false;
  }
}

void HeroClimb::CornerLerp(float speed) {
  if (!curT) {
    climbState = ClimbState::None;
    return;
  }
  const Vector3 target =
      nextPoint - hero->Right() * cornerSideOffset - hero->Forward() * offsetToWall - hero->Up() * heightOffsetToEdge;
  // The angle is measured anew each frame. A 90 degree corner turns at the slow rate down to 15
  // degrees and finishes at the fast one.
  const float angle = Angle(hero->Right(), curT->Right());
  const float rate = (angle <= gentleCorner ? gentleCornerRate : sharpCornerRate) * speed * GetWorld().time.DeltaTime();
  hero->SetPosition(Lerp(hero->Position(), target, rate));
  hero->SetRotation(Slerp(hero->Rotation(), curT->Rotation(), rate));
  if (angle <= cornerDone) {
    KeepWallDistance();
    Enter(ClimbState::Edge, "Edge");
  }
  // The end flags belonged to the edge left behind.
  atHangR = atHangL = false;
}

void HeroClimb::PullUp() {
  const float dt = GetWorld().time.DeltaTime();
  const Vector3 above = lastHeroPos + hero->Up() * topRise;
  const Vector3 onTop = above + hero->Forward() * topAhead;
  const Vector3 p = hero->Position();
  // Rises until 2.1 from the start, then heads for a point 1.5 ahead. It is done once 0.7 away
  // from the top of the rise, and the next Update hands the body back.
  if (Distance(p, lastHeroPos) <= topRiseSpan) {
    hero->SetPosition(Lerp(p, above, dt * climbSpeed * topRiseRate));
  } else {
    hero->SetPosition(Lerp(p, onTop, dt * climbSpeed * topAheadRate));
    if (Distance(hero->Position(), above) >= topDone) climbState = ClimbState::None;
  }
  isPullUp = false;
}

// ---- routines: windows in which the player confirms a move

Routine HeroClimb::Overhang() {
  // The state is entered before the wait, so Update stops calling Climb, which would start this
  // routine again each frame.
  Enter(ClimbState::Overhang, "Overhang");
  co_await WaitSeconds(overhangHang);
  if (LetGoMeanwhile(isOverhang)) co_return;
  Enter(ClimbState::Edge, "Edge");
  isOverhang = false;
}

Routine HeroClimb::Prepare() {
  isPreparing = true;
  Enter(ClimbState::Prepare, "Prepare");
  co_await WaitSeconds(prepareWindow);
  if (LetGoMeanwhile(isPreparing)) co_return;
  // E is read afresh, and the state must still be Prepare, so a change made during the wait is not
  // overwritten.
  if (ReadInput().held && climbState == ClimbState::Prepare) {
    Enter(ClimbState::Climb, "Climb");
    isPreparing = false;
    co_return;
  }
  isPullUp = isOverhang = false;
  co_await WaitSeconds(fallBackDelay);
  if (LetGoMeanwhile(isPreparing)) co_return;
  // Not confirmed: the grab point becomes where the hands are now and the former hold comes back.
  // Climb then finds the hero already in place and goes straight to Edge.
  nextPoint = GrabPointOfHang();
  curT = lastT;
  climbState = ClimbState::Climb;
  isPreparing = false;
}

Routine HeroClimb::PreShort(ClimbState cS) {
  isPreShort = true;
  // Read before Enter changes the state. A hero not yet on a hold waits a single frame; one moving
  // between holds gets the full 0.75 seconds.
  const bool fromNone = climbState == ClimbState::None;
  Enter(ClimbState::PreShort, "PreShort");
  if (fromNone)
    co_await NextFrame();
  else
    co_await WaitSeconds(preShortWindow);
  if (LetGoMeanwhile(isPreShort)) co_return;
  PlaySound();
  if (ReadInput().held && climbState == ClimbState::PreShort) {
    Enter(cS, "Short");
    isPreShort = false;
    co_return;
  }
  isPullUp = isOverhang = false;
  co_await WaitSeconds(preShortFallBack);
  if (LetGoMeanwhile(isPreShort)) co_return;
  // Without confirmation an edge falls back to the former hold, while a patch is climbed anyway.
  if (curT && !HoldIs("climbArea")) {
    nextPoint = GrabPointOfHang();
    curT = lastT;
    climbState = ClimbState::Climb;
  } else {
    Enter(ClimbState::WallClimb, "WallClimb");
  }
  isPreShort = false;
}

Routine HeroClimb::PreTop() {
  isPreparing = true;
  Enter(ClimbState::Prepare, HoldIs("climbObjectTopOh") ? "PreOh" : "Prepare");
  co_await WaitSeconds(preTopWindow);
  if (LetGoMeanwhile(isPreparing)) co_return;
  if (ReadInput().held && climbState == ClimbState::Prepare) {
    Enter(ClimbState::Top, "Top");
    isPreparing = false;
    co_return;
  }
  // A missed pull-up leaves isPullUp set, so another press of E at this edge tries again.
  co_await WaitSeconds(fallBackDelay);
  if (LetGoMeanwhile(isPreparing)) co_return;
  Enter(ClimbState::Edge, "Edge");
  isPreparing = false;
}

// Shimmying goes in pulls: a slow start, then climbSpeed.
Routine HeroClimb::SpeedInterval(float min, float max) {
  speedInterval = true;
  // One pull lasts 1.75 seconds: 0.35 slow, then 1.4 at full speed.
  edgeSpeed = min;
  co_await WaitSeconds(slowShimmy);
  edgeSpeed = max;
  co_await WaitSeconds(fastShimmy);
  speedInterval = false;
}

// ---- helpers

// The hero was released while a window was open (a ragdoll lets go of everything): the window
// closes without bringing back a climb state, which would leave climbing stuck in it, and the
// hold it was about leaves no pull-up or overhang behind for the next grab.
bool HeroClimb::LetGoMeanwhile(bool& busy) {
  if (isClimbing) return false;
  busy = isPullUp = isOverhang = false;
  return true;
}

// Listeners run before the state is stored, so a handler that reads climbState sees the old one.
// The event need not be the state's name: "Catch" and "Short" both lead into Climb.
void HeroClimb::Enter(ClimbState state, const char* event) {
  doClimbDel.Raise(event);
  climbState = state;
}

// Body and motor switch together; otherwise physics or walking would pull against the glides.
void HeroClimb::Grip(bool held) {
  if (rb) rb->SetKinematic(held);
  if (hMove) hMove->AllowMove(!held);
}

// Without a motor the hero never counts as grounded.
bool HeroClimb::Grounded() const { return hMove && hMove->grounded; }

bool HeroClimb::Swimming() const { return hSwim && hSwim->isSwimming; }

bool HeroClimb::HoldIs(const char* name) const { return curT && curT->Owner().name == name; }

// The inverse of GrabPointOfHang as long as the hero's rotation stays the same.
Vector3 HeroClimb::HangingSpot(const Vector3& grabPoint) const {
  return grabPoint - hero->Up() * heightOffsetToEdge - hero->Forward() * offsetToWall;
}

Vector3 HeroClimb::GrabPointOfHang() const {
  return hero->Position() + hero->Up() * heightOffsetToEdge + hero->Forward() * offsetToWall;
}

// Callers check curT first. The result is in the hold's own frame: x along it, y up, z away from
// its face.
Vector3 HeroClimb::InHold() const { return curT->InverseTransformPoint(hero->Position()); }

void HeroClimb::PlaySound() {
  if (!sourceZvuku || klipy.empty()) return;
  // An empty slot in the list makes that hop silent.
  const auto& clip = klipy[GetWorld().random.Range(0, static_cast<int>(klipy.size()))];
  if (clip) sourceZvuku->PlayOneShot(clip);
}

SG_ENUM(HeroClimb::ClimbState, "WallClimb", "LedgeJump", "WallJump", "Prepare", "PreShort", "Climb", "Edge", "Overhang",
        "Top", "Corner", "None");

SG_COMPONENT(HeroClimb, Behaviour) {
  t.Field("canClimb", &HeroClimb::canClimb);
  t.Field("climbLayers", &HeroClimb::climbLayers);
  t.Field("climbSpeed", &HeroClimb::climbSpeed);
  t.Field("checkRadius", &HeroClimb::checkRadius).Range(0, maxLength);
  // Changed while playing, by Check; cacheDist carries the configured value.
  t.Field("checkDistance", &HeroClimb::checkDistance);
  t.Field("offsetToWall", &HeroClimb::offsetToWall);
  t.Field("heightOffsetToEdge", &HeroClimb::heightOffsetToEdge);
  t.Field("smoothDistanceSpeed", &HeroClimb::smoothDistanceSpeed);
  t.Field("cornerSideOffset", &HeroClimb::cornerSideOffset);
  t.Field("sourceZvuku", &HeroClimb::sourceZvuku);
  t.Field("klipy", &HeroClimb::klipy);
  t.State("climbState", &HeroClimb::climbState);
  t.State("atHangR", &HeroClimb::atHangR);
  t.State("atHangL", &HeroClimb::atHangL);
  t.State("curT", &HeroClimb::curT);
  t.State("lastT", &HeroClimb::lastT);
  t.State("isPreparing", &HeroClimb::isPreparing);
  t.State("isPreShort", &HeroClimb::isPreShort);
  t.State("inClimbRot", &HeroClimb::inClimbRot);
  t.State("reset", &HeroClimb::reset);
  t.State("isWall", &HeroClimb::isWall);
  t.State("isPullUp", &HeroClimb::isPullUp);
  t.State("isOverhang", &HeroClimb::isOverhang);
  t.State("isLedgeEnd", &HeroClimb::isLedgeEnd);
  t.State("speedInterval", &HeroClimb::speedInterval);
  t.State("nextPoint", &HeroClimb::nextPoint);
  t.State("lastHeroPos", &HeroClimb::lastHeroPos);
  t.State("inputVec", &HeroClimb::inputVec);
  t.State("cacheDist", &HeroClimb::cacheDist);
  t.State("edgeSpeed", &HeroClimb::edgeSpeed);
  t.State("isClimbing", &HeroClimb::isClimbing);
  t.Field("guisSkriptt", &HeroClimb::guisSkriptt);
  t.Method("Check", &HeroClimb::Check);
  t.Method("ExitClimb", &HeroClimb::ExitClimb);
}

}  // namespace sg
