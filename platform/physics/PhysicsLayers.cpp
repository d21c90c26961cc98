// PhysicsWorld: which layers collide.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldBullet.h"

namespace sg {

// The relation is kept symmetric: ignoring layers 3 and 5 sets bit 5 in mask 3 and bit 3 in mask
// 5.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    world.log.Error("IgnoreLayerCollision: layers {} and {} must both be 0 to 31", layerA, layerB);
    return;
  }
  auto set = [ignore](uint32_t& mask, int layer) { mask = ignore ? mask | (1u << layer) : mask & ~(1u << layer); };
  set(ignoreMasks[layerA], layerB);
  set(ignoreMasks[layerB], layerA);
  // Recomputed from the masks, since clearing one pair does not tell whether another is still
  // ignored.
  bullet->dispatcher.anyIgnored =
      std::any_of(std::begin(ignoreMasks), std::end(ignoreMasks), [](uint32_t m) { return m; });
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  // Layers out of range count as not ignored, without an error.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (ignoreMasks[layerA] >> layerB) & 1u;
}

}  // namespace sg
