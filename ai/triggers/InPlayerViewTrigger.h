#pragma once
#include <array>

#include "ai/core/AIEnums.h"
#include "ai/core/BaseTrigger.h"
#include "platform/render/Camera.h"

namespace sg {

// Being watched: true when some part of the agent is on the player's screen and not hidden
// behind scenery. The agent is represented by the box around its renderers, rebuilt at
// `updateViewBounds`; the test tries the box's centre, then its eight corners.
class InPlayerViewTrigger : public BaseTrigger {
 public:
  CachePoint updateViewBounds = CachePoint::Creation;
  Ref<Camera> mainCamera;  // the player's camera, looked up at Init
  Bounds viewBounds;       // centre in the agent's local space, extents in world units

  // The creation hook: the base work, then the box when it is built at creation.
  void Awake() override;
  void Init(AIBehaviors& fsm) override;
  bool Evaluate(AIBehaviors& fsm) override;
  virtual Camera* GetMainCamera() const;
  // The box around the renderers on `fsmTransform` and its active descendants; a zero box at
  // its origin when there are none.
  virtual Bounds GetCombinedBounds(const Transform& fsmTransform) const;

  bool CheckIfInPlayerCameraView(const Transform& fsmTransform, LayerMask raycastLayers) const;
  bool PointIsWithinScreenCoordinates(const Vector3& checkPoint) const;
  // A ray from the camera to the point meets nothing, or meets the agent first.
  bool NoRaycastAgainstBounds(const Transform& fsmTransform, const Vector3& checkPoint, LayerMask raycastLayers) const;
  // The points to try, into `points`; returns how many (1 for a tiny box, else 9).
  int GetRaycastPoints(const Transform& fsmTransform, std::array<Vector3, 9>& points) const;
  static void UpdateMinMaxBoundsValues(const Bounds& rendererBounds, Vector3& min, Vector3& max, bool force);
  static Bounds GetBoundsFromMinMaxValues(const Vector3& min, const Vector3& max);

 private:
  // Where the box is built at creation: the agent above this trigger, else the parent object.
  const Transform& CreationTransform() const;
};

}  // namespace sg
