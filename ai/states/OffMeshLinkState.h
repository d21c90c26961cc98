#pragma once
#include "ai/core/BaseState.h"
#include "platform/navigation/NavAgent.h"

namespace sg {

// Carries the agent across an off-mesh link (a gap to jump, a ledge to drop from) on a
// ballistic path, then hands it back to the navigation agent.
//
//   enter  -> first Reason: read the link, switch the navigation agent off
//          -> jumpDelay later: the flight (glide in x and z over the whole flight, alongside a
//             rise to 1 m above the higher end, then a fall to the landing point)
//          -> landed: transitionState (the exit switches the navigation agent back on)
//   no navigation agent: straight on to transitionState
// Without a transitionState the agent goes back to the state it jumped from: a patrol carries on
// its round, a guard called for help on its way to the call, a chaser after its target.
// Heights follow y = g t^2 from the peak (twice the physics gravity), so a rise or drop of d
// takes sqrt(|d / g|).
class OffMeshLinkState : public BaseState {
 public:
  float jumpDelay = 0;  // wait on the link before taking off
  float jumpTime = 0;   // take-off time
  // Computed at each take-off.
  float jumpHeight = 0;    // rise from the start to the peak
  float jumpDuration = 0;  // time of the rise
  float fallDistance = 0;  // drop from the peak to the landing point
  float fallDuration = 0;
  bool hasLinkData = false;  // the link has been read since entry
  bool isJumping = false;
  Vector3 startPosition{0, 0, 0};
  Vector3 endPosition{0, 0, 0};  // landing point
  Ref<BaseState> transitionState;
  Ref<BaseState> cameFrom;      // the state before the link, set at entry
  Ref<Transform> fsmTransform;  // the body that flies
  Ref<NavAgent> navMeshAgent;   // the agent's, unless set
  bool navMeshAgentEnabledState = false;

  float Gravity() const;
  // Where the agent goes once across: transitionState, else the state it came from.
  BaseState* After() const;

  void Init(AIBehaviors& fsm) override;
  bool Reason(AIBehaviors& fsm) override;
  void Action(AIBehaviors& fsm) override;
  void StateEnded(AIBehaviors& fsm) override;

  // The link's end pushed on along the link, horizontally, by the agent's distance from its start.
  Vector3 AddDistanceToEndPosition(const OffMeshLinkData& linkData) const;
  float GetPeakDistance(const Vector3& startLocation, const Vector3& endLocation) const;
  float GetJumpHeight(const Vector3& startLocation, const Vector3& endLocation) const;
  float GetFallDistance(const Vector3& startLocation, const Vector3& endLocation) const;
  float GetHeightDuration(float distance) const;

  // The flight's routines; each keeps its own copies of its arguments.
  Routine HandleJump(Vector3 startLocation, Vector3 endLocation, AIBehaviors* fsm);
  Routine DoHorizontal(Vector3 startLocation, Vector3 endLocation, float duration);
  Routine DoJump(Vector3 startLocation, Vector3 endLocation, float duration);
  Routine DoFall(float startY, Vector3 endLocation, float duration);

 private:
  float Now() const;
};

}  // namespace sg
