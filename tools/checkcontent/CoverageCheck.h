#pragma once
// Whether what a player stands on and runs into is drawn: every face of a solid, static box
// collider that can be touched (not its underside, not where it lies against another solid) is
// probed at points about a metre apart; a probe is a short ray from just outside the face inward,
// and it must meet a triangle of an opaque renderer before it is `sinkTolerance` inside. Tops
// may be drawn up to `topReach` above (a roof over walls, merlons on a rampart), sides up to
// `sideReach` proud of the collider (a rock face's bulges).
#include <functional>
#include <string>

namespace sg {
class World;
class SceneObject;
}  // namespace sg

namespace sg::check {

struct CoverageLimits {
  float topReach = 2.5f;
  float sideReach = 0.4f;
  float sinkTolerance = 0.1f;
  float spacing = 1.0f;  // between probes across a face
};

// One fault per box with an undrawn face, through `add`; only colliders below `root` (when
// given) are probed, against everything drawn in the world as it stands.
void CheckCoverage(World& world, const SceneObject* root,
                   const std::function<void(const SceneObject&, const std::string&)>& add, CoverageLimits limits = {});

}  // namespace sg::check
