/*
 * Waking this component brings up the navigation system, whose OnSceneLoaded then finds it and
 * bakes from the fields registered here.
 */
#include "platform/navigation/NavMeshSettings.h"

#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"

namespace sg {

void NavMeshSettings::Awake() { GetWorld().System<NavigationSystem>(); }

SG_COMPONENT(NavMeshSettings, Behaviour) {
  t.Field("agentRadius", &NavMeshSettings::agentRadius);
  t.Field("agentHeight", &NavMeshSettings::agentHeight);
  t.Field("maxSlope", &NavMeshSettings::maxSlope);
  t.Field("stepHeight", &NavMeshSettings::stepHeight);
  t.Field("cellSize", &NavMeshSettings::cellSize);
  // Read directly when colliders are gathered, so BuildSettings() does not carry it.
  t.Field("walkableLayers", &NavMeshSettings::walkableLayers);
}

}  // namespace sg
