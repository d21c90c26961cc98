#pragma once
// The hero's climbing: on the climb control it grabs walls, edges, overhangs and climb areas
// ahead of and above the hero, or vaults a ledge; then it moves the hero along the hold every
// frame and tells its partners each change on doClimbDel.
//
//   None ──grab from the ground──▶ WallJump ──glide done──▶ Edge ◀──────────┐
//     │  └─grab in the air──▶ Climb ──at the spot──▶ Edge / Overhang ─2.2 s─┘
//     ├─climbWall, climbArea──▶ WallJump ──▶ WallClimb ──top band──▶ Edge
//     └─climbLedge──▶ LedgeJump ──landed──▶ None
//   Edge ──reach up──▶ Prepare / PreShort ──confirmed──▶ Climb ──▶ Edge
//   Edge ──nothing above, over the top──▶ Prepare ──confirmed──▶ Top ──over──▶ None
//   Edge ──next hold sideways──▶ Corner ──turned──▶ Edge
//   Edge ──down, or past an end──▶ None;  WallClimb ──let go, or off the wall──▶ None
// In None while still attached, the next frame's ExitClimb releases the hero and raises "None".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hero/HeroChannels.h"
#include "platform/core/Register.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace sg {

class AudioClip;
class AudioSource;
class guiskript;
class HeroMotor;
class HeroSwim;
class RigidBody;
class Transform;
struct RaycastHit;

class HeroClimb : public Behaviour {
 public:
  enum class ClimbState : int32_t {
    WallClimb = 0,
    LedgeJump = 1,
    WallJump = 2,
    Prepare = 3,
    PreShort = 4,
    Climb = 5,
    Edge = 6,
    Overhang = 7,
    Top = 8,
    Corner = 9,
    None = 10,
  };

  static constexpr int climbLayer = 9;
  static constexpr int climbIgnoredLayer = 8;  // never collides with climbable geometry

  bool canClimb = true;
  LayerMask climbLayers{1u << climbLayer};
  float climbSpeed = 0.7f;
  float checkRadius = 0.4f;
  float checkDistance = 3;  // rewritten by every probe
  float offsetToWall = 0.4f;
  float heightOffsetToEdge = 2.12f;
  float smoothDistanceSpeed = 2;
  float cornerSideOffset = 0.4f;                  // rewritten to ±0.4 while shimmying
  Ref<AudioSource> sourceZvuku;                   // sound source
  std::vector<std::shared_ptr<AudioClip>> klipy;  // clips: the climbing sounds
  ClimbState climbState = ClimbState::None;
  bool atHangR = false;
  bool atHangL = false;
  ClimbDelegate doClimbDel;
  Ref<Transform> curT;   // the hold
  Ref<Transform> lastT;  // the hold before it
  Transform* hero = nullptr;
  RigidBody* rb = nullptr;
  Quaternion rot{1, 0, 0, 0};  // the hero's rotation when the last grab or corner began
  bool isPreparing = false;
  bool isPreShort = false;
  bool inClimbRot = false;
  bool reset = false;
  bool isWall = false;
  bool isPullUp = false;
  bool isOverhang = false;
  bool isLedgeEnd = false;
  bool speedInterval = false;
  Vector3 nextPoint{0, 0, 0};
  Vector3 lastHeroPos{0, 0, 0};
  Vector3 inputVec{0, 0, 0};
  float cacheDist = 0;
  float edgeSpeed = 0.7f;
  Ref<HeroMotor> hMove;
  Ref<HeroSwim> hSwim;
  bool isClimbing = false;
  Ref<guiskript> guisSkriptt;

  // Runs when the hero starts; its motor is found then (every component exists by now).
  void Start() override;
  // Every frame: detection, then the move of the current state.
  void Update() override;

  void Check();
  void CheckLedge();

  void ExitClimb();
  // Whether a grab may start: the ragdoll takes it away while the body is loose.
  void AllowClimb(bool allowed) { canClimb = allowed; }
  void WallJump();
  void LedgeJump();
  void WallClimb();
  void SmoothToSpot(float dist, float desiredDist, const Vector3& positive, const Vector3& negative);
  void Climb();
  void CornerLerp(float speed);
  void EdgeMovement();
  void PullUp();

  Routine Prepare();
  Routine PreShort(ClimbState cS);
  Routine PreTop();
  Routine Overhang();
  Routine SpeedInterval(float min, float max);

 private:
  // The climb input of one pass: `climb` starts and ends holds (E pressed this frame or the
  // pull button held), `held` confirms a waiting move (E or the pull button held).
  struct ClimbInput {
    bool climb = false;
    bool held = false;
    float vertical = 0;
    float horizontal = 0;
  };
  ClimbInput ReadInput() const;

  void Attach(const RaycastHit& hit);
  void Enter(ClimbState state, const char* event);
  void Grip(bool held);  // held: physics and the motor leave the hero to climbing
  bool Grounded() const;
  bool Swimming() const;
  bool HoldIs(const char* name) const;  // the current hold's object is named so
  Vector3 HangingSpot(const Vector3& grabPoint) const;
  Vector3 GrabPointOfHang() const;  // the grab point above the hero's own hanging spot
  Vector3 InHold() const;           // the hero's position in the hold's own coordinates
  void KeepWallDistance();
  void KeepEdgeHeight();
  void PlaySound();
  bool LetGoMeanwhile(bool& busy);

  ClimbInput input;  // this frame's, gathered once by Update
};

}  // namespace sg
