#pragma once
#include "platform/core/Component.h"
#include "platform/core/Register.h"
#include "platform/navigation/NavMesh.h"

namespace sg {

// Marks a scene as navigable and says how its mesh is baked: when the scene loads, the static,
// non-trigger colliders on `walkableLayers` become the navigation mesh, joined by the scene's links.
//
// What the bake guarantees: every ramp up to maxSlope that is at least twice agentRadius wide
// joins what it leads to (where such a ramp rises more than stepHeight over one cell, the bake
// uses finer cells, down to 5 cm, and takes longer); ledges higher than stepHeight are not
// walked up; agents stand on the surfaces, not above them (heights are taken from the colliders).
class NavMeshSettings : public Behaviour {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxSlope = 45.0f;  // degrees
  float stepHeight = 0.4f;
  float cellSize = 0.5f;  // at most; a 200 x 200 m level bakes in about 40 ms, halving it takes four times as long
  LayerMask walkableLayers;

  // The navigation system must exist before the scene's load is announced.
  void Awake() override;
  NavMeshBuildSettings BuildSettings() const { return {agentRadius, agentHeight, maxSlope, stepHeight, cellSize}; }
};

}  // namespace sg
