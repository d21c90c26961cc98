#pragma once
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/navigation/NavMesh.h"

namespace sg {

// Drives an animator's speed and turn parameters from a path planned to each of the agent's
// movement targets: the only subscriber of the agent's externalMove.
class BlendgraphNavMeshPathScript : public Behaviour {
 public:
  Ref<Animator> blendgraphAnimator;  // the first animator under this object unless set
  std::string speedVariable = "Speed";
  std::string directionVariable = "Direction";
  float rotationLerpRate = 5;  // per second
  float minDistanceMoveThreshold = 3;
  Ref<Transform> blendgraphTransform;  // the animated body
  NavMeshPath navMeshPath;
  float movementSpeed = 0;
  float rotationSpeed = 0;
  float h = 0;        // smoothed turn, -1 to 1
  float v = 0;        // forward, 0.2 to 1
  int curPoint = -1;  // the path corner steered to; -1 without one

  void Start() override;
  void Update() override;

  bool OnNewDestination(const Vector3& targetPoint, float movementSpeed, float rotationSpeed);
  void UpdateVerticalAndHorizontalMovement();
  // The next corner in the body's space; zero without a path, which means no turn.
  Vector3 GetCharacterOffsetVector();
  bool ShouldMoveForward(const Vector3& offsetVector) const;
  bool ShouldTurn(const Vector3& offsetVector) const;
  float GetTurnValue(const Vector3& offsetVector) const;
};

}  // namespace sg
