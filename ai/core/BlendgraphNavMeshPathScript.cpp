/*
 * Plans a navigation path to each destination the agent asks for and turns the next corner of it
 * into animator parameters. Start hooks OnNewDestination into the agent's move delegate; each
 * request stores the speeds and refills navMeshPath. Update reads that path every frame, smooths
 * the turn and writes two floats to the animator. The body's transform is only read here, never
 * moved.
 */
#include "ai/core/BlendgraphNavMeshPathScript.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace sg {

namespace {
constexpr int allAreas = 255;
}

void BlendgraphNavMeshPathScript::Start() {
  if (AIBehaviors* agent = GetComponent<AIBehaviors>()) {
    // The delegate is stored in the agent and can be called after this script is gone, so the
    // callback holds a Ref and tests it before use.
    Ref<BlendgraphNavMeshPathScript> self = this;
    // Assigning an empty delegate first drops the subscribers added earlier, so one move request
    // has one handler.
    agent->externalMove = ExternalMoveDelegate{};
    agent->externalMove.Add([self](Vector3 point, float speed, float turn) {
      if (self) self->OnNewDestination(point, speed, turn);
    });
  }
  navMeshPath = NavMeshPath{};
  if (!blendgraphAnimator) blendgraphAnimator = GetComponentInChildren<Animator>();
  // Without an animator the path is measured from this object instead, and Update writes no
  // parameters.
  blendgraphTransform = blendgraphAnimator ? &blendgraphAnimator->GetTransform() : &GetTransform();
}

bool BlendgraphNavMeshPathScript::OnNewDestination(const Vector3& targetPoint, float newMovementSpeed,
                                                   float newRotationSpeed) {
  movementSpeed = newMovementSpeed;
  rotationSpeed = newRotationSpeed;
  const NavigationSystem* navigation = GetWorld().FindSystem<NavigationSystem>();
  const NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
  if (!mesh || !blendgraphTransform) {
    // The old corners must go, or the agent would keep steering along a path to a former
    // destination; an empty path gives a zero offset and so no turn.
    navMeshPath.ClearCorners();
    return false;
  }
  return mesh->CalculatePath(blendgraphTransform->Position(), targetPoint, allAreas, navMeshPath);
}

void BlendgraphNavMeshPathScript::Update() {
  UpdateVerticalAndHorizontalMovement();
  if (Animator* animator = blendgraphAnimator.Get()) {
    animator->SetFloat(speedVariable, v * movementSpeed);
    animator->SetFloat(directionVariable, h * rotationSpeed);
  }
}

void BlendgraphNavMeshPathScript::UpdateVerticalAndHorizontalMovement() {
  Vector3 n = Normalized(GetCharacterOffsetVector());
  // A unit vector with z of 0.99 or more lies within about 8 degrees of straight ahead; such a
  // small error counts as no turn, which keeps the body from twitching.
  float turn = n.z < 0.99f ? n.x : 0.0f;
  h = SmoothStep(h, turn, GetWorld().time.DeltaTime() * rotationLerpRate);
  // With h at 0.5 or -0.5 this gives 0.2 + 0.8 * 0.5 = 0.6.
  v = Lerp(0.2f, 1.0f, 1.0f - std::fabs(h));  // slow down to a fifth while turning hard
}

Vector3 BlendgraphNavMeshPathScript::GetCharacterOffsetVector() {
  const std::vector<Vector3>& corners = navMeshPath.corners;
  if (corners.empty() || !blendgraphTransform) {
    curPoint = -1;
    return Vec3::zero;
  }
  // Corner 0 is the start of the path, where the body stood when it was planned, so corner 1 is
  // the one to head for. The index does not advance along the path; a new request replaces the
  // corners.
  curPoint = corners.size() >= 2 ? 1 : 0;
  return blendgraphTransform->InverseTransformPoint(corners[static_cast<size_t>(curPoint)]);
}

bool BlendgraphNavMeshPathScript::ShouldMoveForward(const Vector3& offsetVector) const {
  // Squares are compared to save a root: with the threshold at 3, an offset of length 4 passes as
  // 16 > 9, and one of exactly 3 does not.
  return SqrMagnitude(offsetVector) > minDistanceMoveThreshold * minDistanceMoveThreshold;
}

bool BlendgraphNavMeshPathScript::ShouldTurn(const Vector3& offsetVector) const {
  return Normalized(offsetVector).z < 0.99f;
}

float BlendgraphNavMeshPathScript::GetTurnValue(const Vector3& offsetVector) const {
  return Normalized(offsetVector).x;
}

SG_COMPONENT(BlendgraphNavMeshPathScript, Behaviour) {
  t.Field("blendgraphAnimator", &BlendgraphNavMeshPathScript::blendgraphAnimator);
  t.Field("speedVariable", &BlendgraphNavMeshPathScript::speedVariable);
  t.Field("directionVariable", &BlendgraphNavMeshPathScript::directionVariable);
  t.Field("rotationLerpRate", &BlendgraphNavMeshPathScript::rotationLerpRate);
  t.Field("minDistanceMoveThreshold", &BlendgraphNavMeshPathScript::minDistanceMoveThreshold);
  t.Field("blendgraphTransform", &BlendgraphNavMeshPathScript::blendgraphTransform);
  t.State("movementSpeed", &BlendgraphNavMeshPathScript::movementSpeed);
  t.State("rotationSpeed", &BlendgraphNavMeshPathScript::rotationSpeed);
  t.State("h", &BlendgraphNavMeshPathScript::h);
  t.State("v", &BlendgraphNavMeshPathScript::v);
  t.State("curPoint", &BlendgraphNavMeshPathScript::curPoint);
}

}  // namespace sg
