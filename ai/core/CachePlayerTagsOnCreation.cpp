/*
 * Offers each agent's finder the three cache points in turn; a finder ignores those that are not
 * its own, so one of them triggers the rebuild.
 */
#include "ai/core/CachePlayerTagsOnCreation.h"

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg {

void CachePlayerTagsOnCreation::Awake() {
  World& world = GetWorld();
  for (AIBehaviors* agent : world.FindObjectsOfType<AIBehaviors>())
    for (CachePoint point : {CachePoint::Creation, CachePoint::StateChanged, CachePoint::EveryFrame})
      agent->objectFinder->CacheTransforms(world, point);
}

SG_COMPONENT(CachePlayerTagsOnCreation, Behaviour) {}

}  // namespace sg
