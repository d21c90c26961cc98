/*
 * Decides whether the player's camera can see the agent, by testing sample points of a box built
 * around the agent's renderers. The box is built in Awake, Init or Evaluate, whichever
 * updateViewBounds selects, and kept in viewBounds between evaluations. Evaluate turns it into one
 * or nine world points and answers true at the first that is both on screen and unhidden. Both
 * tests read mainCamera, which Init looks up and Evaluate looks up again while it is empty.
 */
#include "ai/triggers/InPlayerViewTrigger.h"

#include <algorithm>

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"

namespace sg {

namespace {
// Boxes smaller than this (squared extents) are tried at their centre only.
constexpr float tinyBoxSq = 0.001f;
}  // namespace

void InPlayerViewTrigger::Awake() {
  BaseTrigger::Awake();
  // No AIBehaviors is passed in here, so the transform to build around comes from
  // CreationTransform; the other two cache points use fsm.thisTFM.
  if (updateViewBounds == CachePoint::Creation) viewBounds = GetCombinedBounds(CreationTransform());
}

const Transform& InPlayerViewTrigger::CreationTransform() const {
  // The box is used in the agent's local space; a trigger on the agent's own object would
  // otherwise measure whatever the agent is grouped under.
  if (AIBehaviors* agent = GetComponentInParent<AIBehaviors>()) return agent->GetTransform();
  Transform* parent = GetTransform().Parent();
  return parent ? *parent : GetTransform();
}

void InPlayerViewTrigger::Init(AIBehaviors& fsm) {
  if (updateViewBounds == CachePoint::StateChanged) viewBounds = GetCombinedBounds(*fsm.thisTFM);
  mainCamera = GetMainCamera();
  if (!mainCamera)
    ReportSetting(fsm, "No main camera found, 'InPlayerViewTrigger' will not work without a main camera.",
                  LogLevel::Warning);
}

bool InPlayerViewTrigger::Evaluate(AIBehaviors& fsm) {
  if (updateViewBounds == CachePoint::EveryFrame) viewBounds = GetCombinedBounds(*fsm.thisTFM);
  // A camera missing at Init is looked for again on each evaluation, so the trigger starts working
  // once there is one.
  if (!mainCamera) mainCamera = GetMainCamera();
  if (!mainCamera) return false;
  return CheckIfInPlayerCameraView(*fsm.thisTFM, fsm.raycastLayers);
}

Camera* InPlayerViewTrigger::GetMainCamera() const { return Camera::Main(GetWorld()); }

Bounds InPlayerViewTrigger::GetCombinedBounds(const Transform& fsmTransform) const {
  Vector3 min{0, 0, 0}, max{0, 0, 0};
  // Makes the merge take the first box as it is: starting from the zeros above, a lone renderer
  // spanning 5 to 6 would otherwise give 0 to 6.
  bool first = true;
  for (Renderer* r : fsmTransform.Owner().GetComponentsInChildren<Renderer>()) {
    UpdateMinMaxBoundsValues(r->WorldBounds(), min, max, first);
    first = false;
  }
  if (first) return Bounds{};
  Bounds box = GetBoundsFromMinMaxValues(min, max);
  // Only the centre goes into local space, so the box follows the agent as it moves; the extents
  // stay along the world axes.
  box.center = fsmTransform.InverseTransformPoint(box.center);
  return box;
}

void InPlayerViewTrigger::UpdateMinMaxBoundsValues(const Bounds& rendererBounds, Vector3& min, Vector3& max,
                                                   bool force) {
  Vector3 lo = rendererBounds.Min(), hi = rendererBounds.Max();
  min = force ? lo : glm::min(min, lo);
  max = force ? hi : glm::max(max, hi);
}

Bounds InPlayerViewTrigger::GetBoundsFromMinMaxValues(const Vector3& min, const Vector3& max) {
  return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
}

int InPlayerViewTrigger::GetRaycastPoints(const Transform& fsmTransform, std::array<Vector3, 9>& points) const {
  Vector3 c = fsmTransform.TransformPoint(viewBounds.center);
  Vector3 e = viewBounds.extents;
  points[0] = c;
  // Extents of (0.01, 0.01, 0.01) have a squared length of 0.0003 and give the centre alone, as
  // does the zero box of an agent without renderers.
  if (SqrMagnitude(e) <= tinyBoxSq) return 1;
  // The corners with x changing sign fastest, then y, then z.
  for (int i = 0; i < 8; ++i)
    points[static_cast<size_t>(i) + 1] = c + Vector3(i & 1 ? -e.x : e.x, i & 2 ? -e.y : e.y, i & 4 ? -e.z : e.z);
  return 9;
}

bool InPlayerViewTrigger::CheckIfInPlayerCameraView(const Transform& fsmTransform, LayerMask raycastLayers) const {
  std::array<Vector3, 9> points;
  int count = GetRaycastPoints(fsmTransform, points);
  for (int i = 0; i < count; ++i) {
    const Vector3& p = points[static_cast<size_t>(i)];
    if (PointIsWithinScreenCoordinates(p) && NoRaycastAgainstBounds(fsmTransform, p, raycastLayers)) return true;
  }
  return false;
}

bool InPlayerViewTrigger::PointIsWithinScreenCoordinates(const Vector3& checkPoint) const {
  const Camera* camera = mainCamera.Get();
  if (!camera) return false;
  Vector3 s = camera->WorldToScreenPoint(checkPoint);
  // A point behind the camera can still project to coordinates within the screen, so the depth
  // must be positive too. Points exactly on the edge count as outside.
  return s.z > 0 && s.x > 0 && s.y > 0 && s.x < static_cast<float>(camera->PixelWidth()) &&
         s.y < static_cast<float>(camera->PixelHeight());
}

bool InPlayerViewTrigger::NoRaycastAgainstBounds(const Transform& fsmTransform, const Vector3& checkPoint,
                                                 LayerMask raycastLayers) const {
  const Camera* camera = mainCamera.Get();
  if (!camera) return false;
  // Only what lies before the point can hide it: scenery behind an agent without a collider of
  // its own does not (the ray stops at the point, not at the far clip plane).
  Vector3 from = camera->GetTransform().Position();
  Vector3 toPoint = checkPoint - from;
  float reach = std::min(Magnitude(toPoint), camera->farClipPlane);
  RaycastHit hit;
  if (!GetWorld().System<PhysicsWorld>().Raycast(from, toPoint, reach, raycastLayers, &hit)) return true;
  // Something was hit before the point: it hides the agent unless it belongs to the agent's own
  // hierarchy.
  return hit.object->GetTransform().IsChildOf(fsmTransform);
}

SG_COMPONENT(InPlayerViewTrigger, BaseTrigger) {
  t.Field("updateViewBounds", &InPlayerViewTrigger::updateViewBounds);
  t.State("mainCamera", &InPlayerViewTrigger::mainCamera);
}

}  // namespace sg
