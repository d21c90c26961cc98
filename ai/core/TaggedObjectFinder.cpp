/*
 * Collects transforms by tag into a cached list, searching the scene only at the finder's own
 * cache point, while readers get the stored list.
 */
#include "ai/core/TaggedObjectFinder.h"

#include "platform/core/World.h"

namespace sg {

void TaggedObjectFinder::CacheTransforms(World& world, CachePoint potentialCachePoint) {
  if (potentialCachePoint != cachePoint) return;
  // Filled tag by tag, in the order of tags; a tag listed twice would enter its objects twice.
  std::vector<Ref<Transform>> found;
  for (const std::string& tag : tags)
    for (SceneObject* o : GetSceneObjectsWithTag(world, tag)) found.emplace_back(&o->GetTransform());
  taggedTransforms = std::move(found);
}

std::vector<SceneObject*> TaggedObjectFinder::GetSceneObjectsWithTag(World& world, const std::string& tag) const {
  return world.FindObjectsWithTag(tag);
}

const std::vector<Ref<Transform>>& TaggedObjectFinder::GetTransforms() {
  for (const Ref<Transform>& t : taggedTransforms)
    if (!t) {
      CleanupNullTransforms();
      break;
    }
  // This refers to the member itself, so a later rebuild changes what the caller sees.
  return taggedTransforms;
}

void TaggedObjectFinder::CleanupNullTransforms() {
  std::erase_if(taggedTransforms, [](const Ref<Transform>& t) { return !t; });
}

}  // namespace sg
