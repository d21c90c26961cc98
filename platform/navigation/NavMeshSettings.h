#pragma once
#include "platform/core/Component.h"
#include "platform/core/Register.h"
#include "platform/navigation/NavMesh.h"

namespace sg {

// Marks a scene as navigable and says how its mesh is baked: when the scene loads, the static,
// non-trigger colliders on `walkableLayers` become the navigation mesh, joined by the scene's links.
class NavMeshSettings : public Behaviour {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxSlope = 45.0f;  // degrees; neighbouring cells must also lie within stepHeight of each other
  float stepHeight = 0.4f;
  float cellSize = 0.5f;  // a 200 x 200 m level bakes in about 40 ms; halving it takes four times as long
  LayerMask walkableLayers;

  // The navigation system must exist before the scene's load is announced.
  void Awake() override;
  NavMeshBuildSettings BuildSettings() const { return {agentRadius, agentHeight, maxSlope, stepHeight, cellSize}; }
};

}  // namespace sg
