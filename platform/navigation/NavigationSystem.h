#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"

class dtCrowd;

namespace sg {

class NavAgent;

// The world's navigation mesh and the crowd of agents walking it.
//
// The mesh is baked when a scene loads (from the scene's NavMeshSettings; a scene without them
// has no mesh). The crowd steps once per frame in the animation phase: after the per-frame hooks,
// so destinations set this frame count at once, and before the late hooks, so cameras and
// effects see where the agents went. Agents step in the order they joined and the crowd reads
// no clock or random source, so the same frames give the same walk.
class NavigationSystem : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  void Animate(float deltaTime) override;
  void OnSceneLoaded() override;

  // Bakes the loaded scene: its static, non-trigger colliders on the walkable layers and its
  // off-mesh links, with its NavMeshSettings. On failure the old mesh is dropped and `error` says why.
  bool Bake(std::string* error = nullptr);
  // Bakes from explicit triangles (tests, tools, benchmarks).
  bool Bake(const NavMeshSources& sources, const NavMeshBuildSettings& settings, std::string* error = nullptr);
  // The current mesh, or null.
  NavMesh* Mesh() const { return mesh.get(); }

 private:
  friend class NavAgent;
  void Join(NavAgent& agent);
  void Leave(NavAgent& agent);
  bool Place(NavAgent& agent, const Vector3& position);
  void RemoveFromCrowd(NavAgent& agent);
  bool RequestTarget(NavAgent& agent, const Vector3& target);
  void SetMesh(std::unique_ptr<NavMesh> newMesh);
  void RebuildCrowd(int capacity);
  void StepAgent(NavAgent& agent, float deltaTime);
  void StopOnLink(NavAgent& agent);
  void WalkToLinkStart(NavAgent& agent, float deltaTime);
  // The body's place for a point of the mesh: on the surface the mesh was baked from.
  Vector3 OnGround(const Vector3& meshPoint) const;

  std::unique_ptr<NavMesh> mesh;
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  int crowdCount = 0;             // slots in use, draining ones included
  std::vector<int> draining;      // slots left mid-crossing, freed when the crowd is done with them
  std::vector<NavAgent*> agents;  // enabled agents, in the order they joined
  size_t frame = 0;
};

}  // namespace sg
