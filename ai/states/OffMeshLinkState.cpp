/*
 * Carries the agent over an off-mesh link by moving its transform along a jump arc. Init notes
 * where it came from and when it may jump, Reason records the link's ends and switches the
 * NavAgent off, and Action starts HandleJump once the delay is over. DoHorizontal runs beside
 * DoJump and then DoFall: it steers x and z while they steer y. The jump ends with a change to
 * After(), and StateEnded restores the NavAgent.
 */
#include "ai/states/OffMeshLinkState.h"

#include <algorithm>
#include <cmath>

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace sg {

namespace {
constexpr float peakAboveHigherEnd = 1;  // metres
}  // namespace

float OffMeshLinkState::Gravity() const { return PhysicsWorld::gravity.y; }

float OffMeshLinkState::Now() const { return GetWorld().time.GameTime(); }

BaseState* OffMeshLinkState::After() const {
  if (BaseState* next = transitionState.Get()) return next;
  BaseState* before = cameFrom.Get();
  // A previous state that is this very state gives null, so the jump does not lead straight back
  // into itself.
  return before == this ? nullptr : before;
}

void OffMeshLinkState::Init(AIBehaviors& fsm) {
  cameFrom = fsm.previousState;
  fsmTransform = fsm.thisTFM;
  // A NavAgent set in the scene, or found on an earlier entry, is kept.
  if (!navMeshAgent) navMeshAgent = fsm.GetComponent<NavAgent>();
  hasLinkData = false;
  isJumping = false;
  jumpTime = Now() + jumpDelay;
}

bool OffMeshLinkState::Reason(AIBehaviors& fsm) {
  // Without a NavAgent there is no link to read, so the state is left at once.
  NavAgent* agent = navMeshAgent.Get();
  if (!agent) {
    fsm.ChangeActiveState(After());
    return false;
  }
  // Done once per entry. A second pass would find the NavAgent already disabled and save that as
  // the state to restore.
  if (!hasLinkData) {
    OffMeshLinkData link = agent->CurrentOffMeshLinkData();
    startPosition = fsm.thisTFM->Position();
    endPosition = link.endPos + AddDistanceToEndPosition(link);
    hasLinkData = true;
    navMeshAgentEnabledState = agent->IsEnabled();
    agent->SetEnabled(false);  // from now on only this state moves the body
  }
  return true;
}

void OffMeshLinkState::Action(AIBehaviors& fsm) {
  // One routine per entry: the flag is raised before the start, so later frames do not launch a
  // second jump over the first.
  if (isJumping || !(Now() > jumpTime)) return;
  isJumping = true;
  StartRoutine(HandleJump(startPosition, endPosition, &fsm));
}

void OffMeshLinkState::StateEnded(AIBehaviors&) {
  // Restores the saved setting rather than enabling outright, so a NavAgent that was off before
  // the jump stays off.
  if (NavAgent* agent = navMeshAgent.Get()) agent->SetEnabled(navMeshAgentEnabledState);
}

Vector3 OffMeshLinkState::AddDistanceToEndPosition(const OffMeshLinkData& linkData) const {
  Vector3 along = linkData.endPos - linkData.startPos;
  along.y = 0;
  // The landing point moves past the link's end by as much as the agent is away from its start,
  // along the level direction of the link. For a link from x = 0 to x = 4 and an agent at x = -1,
  // the extra is 1 and the landing is at x = 5.
  return Normalized(along) * Distance(fsmTransform->Position(), linkData.startPos);
}

float OffMeshLinkState::GetPeakDistance(const Vector3& startLocation, const Vector3& endLocation) const {
  // From height 0 to height 2 the peak is 3, so GetJumpHeight gives 3 and GetFallDistance gives 1;
  // the extra metre keeps both above zero.
  return std::max(startLocation.y, endLocation.y) + peakAboveHigherEnd;
}

float OffMeshLinkState::GetJumpHeight(const Vector3& startLocation, const Vector3& endLocation) const {
  return GetPeakDistance(startLocation, endLocation) - startLocation.y;
}

float OffMeshLinkState::GetFallDistance(const Vector3& startLocation, const Vector3& endLocation) const {
  return GetPeakDistance(startLocation, endLocation) - endLocation.y;
}

// Inverse of the curve g * t * t that DoJump and DoFall follow, which has no factor of one half;
// all three must change together. With gravity at -10, a height of 2.5 takes 0.5 s.
float OffMeshLinkState::GetHeightDuration(float distance) const { return std::sqrt(std::fabs(distance / Gravity())); }

Routine OffMeshLinkState::HandleJump(Vector3 startLocation, Vector3 endLocation, AIBehaviors* fsm) {
  // These four are worked out afresh for each jump, replacing values set in the scene.
  jumpHeight = GetJumpHeight(startLocation, endLocation);
  jumpDuration = GetHeightDuration(jumpHeight);
  fallDistance = GetFallDistance(startLocation, endLocation);
  fallDuration = GetHeightDuration(fallDistance);
  // The routine spans many frames, in which the agent may be destroyed; the raw pointer could not
  // show that.
  Ref<AIBehaviors> agent = fsm;
  GetTransform().SetPosition(startLocation);
  // Started but not awaited, so it runs alongside the rise and the fall, and it gets the sum of
  // their durations to finish with them.
  StartRoutine(DoHorizontal(startLocation, endLocation, jumpDuration + fallDuration));
  co_await DoJump(startLocation, endLocation, jumpDuration);
  co_await DoFall(startLocation.y + jumpHeight, endLocation, fallDuration);
  // Frames seldom fall exactly on the end time, so the body is put on the landing point itself.
  if (Transform* body = fsmTransform.Get()) body->SetPosition(endPosition);
  if (agent) agent->ChangeActiveState(After());
}

Routine OffMeshLinkState::DoHorizontal(Vector3 startLocation, Vector3 endLocation, float duration) {
  float t0 = Now(), t1 = t0 + duration;
  while (Now() < t1) {
    // Inside the loop t1 is greater than t0, so the divisor is not zero; a duration of 0 skips to
    // the final placement.
    float f = Clamp01((Now() - t0) / (t1 - t0));
    Vector3 p = startLocation + (endLocation - startLocation) * f;
    // The height is read back from the body and kept, because the rise and fall routines own it.
    if (Transform* body = fsmTransform.Get()) body->SetPosition({p.x, body->Position().y, p.z});
    co_await NextFrame();
  }
  if (Transform* body = fsmTransform.Get()) body->SetPosition(endLocation);
}

Routine OffMeshLinkState::DoJump(Vector3 startLocation, Vector3, float duration) {
  float g = Gravity();
  float t1 = Now() + duration;
  float rise = -g * duration * duration;  // equals jumpHeight
  while (Now() < t1) {
    float left = t1 - Now();
    if (Transform* body = fsmTransform.Get()) {
      Vector3 p = body->Position();
      // Counts down the time left: at first the last term cancels the rise, at the end it
      // vanishes. With g at -10 and 0.5 s in all, the rise is 2.5, and at 0.25 s left the body is
      // 2.5 - 0.625 = 1.875 up.
      body->SetPosition({p.x, startLocation.y + rise + left * left * g, p.z});
    }
    co_await NextFrame();
  }
}

Routine OffMeshLinkState::DoFall(float startY, Vector3 endLocation, float duration) {
  float g = Gravity();
  float t0 = Now(), t1 = t0 + duration;
  while (Now() < t1) {
    float fallen = Now() - t0;
    if (Transform* body = fsmTransform.Get()) {
      Vector3 p = body->Position();
      // Starts at the peak and speeds up: with g at -10, the body is 0.625 below it after 0.25 s
      // and 2.5 below after 0.5 s.
      body->SetPosition({p.x, startY + fallen * fallen * g, p.z});
    }
    co_await NextFrame();
  }
  if (Transform* body = fsmTransform.Get()) body->SetPosition(endLocation);
}

SG_COMPONENT(OffMeshLinkState, BaseState) {
  t.Field("jumpDelay", &OffMeshLinkState::jumpDelay);
  t.Field("jumpTime", &OffMeshLinkState::jumpTime);
  t.Field("jumpHeight", &OffMeshLinkState::jumpHeight).Range(0, maxLength);
  t.Field("jumpDuration", &OffMeshLinkState::jumpDuration);
  t.Field("fallDistance", &OffMeshLinkState::fallDistance);
  t.Field("fallDuration", &OffMeshLinkState::fallDuration);
  t.State("hasLinkData", &OffMeshLinkState::hasLinkData);
  t.State("isJumping", &OffMeshLinkState::isJumping);
  t.State("startPosition", &OffMeshLinkState::startPosition);
  t.State("endPosition", &OffMeshLinkState::endPosition);
  t.Field("transitionState", &OffMeshLinkState::transitionState);
  t.State("cameFrom", &OffMeshLinkState::cameFrom);
  t.State("fsmTransform", &OffMeshLinkState::fsmTransform);
  t.Field("navMeshAgent", &OffMeshLinkState::navMeshAgent);
  t.State("navMeshAgentEnabledState", &OffMeshLinkState::navMeshAgentEnabledState);
  t.Property("gravity", &OffMeshLinkState::Gravity);
}

}  // namespace sg
