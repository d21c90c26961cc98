/*
 * Exposes the bake settings as registered fields with their limits, and has Awake request the
 * NavigationSystem purely for the effect of the request, since the result is dropped.
 */
#include "platform/navigation/NavMeshSettings.h"

#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace sg {

void NavMeshSettings::Awake() { GetWorld().System<NavigationSystem>(); }

SG_COMPONENT(NavMeshSettings, Behaviour) {
  t.Field("agentRadius", &NavMeshSettings::agentRadius).Range(0, maxLength);
  t.Field("agentHeight", &NavMeshSettings::agentHeight).Range(0, maxLength);
  t.Field("maxSlope", &NavMeshSettings::maxSlope);
  t.Field("stepHeight", &NavMeshSettings::stepHeight).Range(0, maxLength);
  // Kept above zero because the voxel count grows with the inverse square of this width.
  t.Field("cellSize", &NavMeshSettings::cellSize).Range(0.001, 10);
  t.Field("walkableLayers", &NavMeshSettings::walkableLayers);
}

}  // namespace sg
