#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ai/core/AIEnums.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace sg {

class SceneObject;
class World;

// A cached list of the objects an agent cares about (by default those tagged "Player"),
// rebuilt only at its chosen moment so that per-frame queries just walk the list.
class TaggedObjectFinder {
 public:
  virtual ~TaggedObjectFinder() = default;

  bool useCustomTags = false;
  std::vector<std::string> tags{"Player"};
  std::vector<Ref<Transform>> taggedTransforms;
  CachePoint cachePoint = CachePoint::Creation;

  // Rebuilds the list when `potentialCachePoint` is this finder's moment; otherwise nothing.
  virtual void CacheTransforms(World& world, CachePoint potentialCachePoint);
  // Rebuilds the list now.
  void CacheTransforms(World& world) { CacheTransforms(world, cachePoint); }
  virtual std::vector<SceneObject*> GetSceneObjectsWithTag(World& world, const std::string& tag) const;
  // The list, with destroyed objects taken out once one is met.
  const std::vector<Ref<Transform>>& GetTransforms();
  void CleanupNullTransforms();
};

}  // namespace sg
