#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ai/core/TaggedObjectFinder.h"
#include "platform/core/Register.h"

namespace sg {

// The target list that the agent, its states and its triggers each start with. A state or
// trigger whose finder has no custom tags takes its parent's when it is initialised and shares
// it from then on; one with custom tags keeps its own. It sits in the line of base classes
// (ObjectFinderOwner<SavableComponent>) so that reflection reaches its accessors directly.
template <class Base>
class ObjectFinderOwner : public Base {
 public:
  using FinderOwner = ObjectFinderOwner<Base>;

  std::shared_ptr<TaggedObjectFinder> objectFinder = CreateObjectFinder();
  bool ownsObjectFinder = false;

  // The default finder of a new component. A subclass that wants other defaults sets them up in
  // its own constructor.
  static std::shared_ptr<TaggedObjectFinder> CreateObjectFinder() { return std::make_shared<TaggedObjectFinder>(); }

  // The finder's settings, as scene fields named "objectFinder.useCustomTags" and so on.
  bool FinderUsesCustomTags() const { return objectFinder->useCustomTags; }
  void SetFinderUsesCustomTags(bool value) { objectFinder->useCustomTags = value; }
  std::vector<std::string> FinderTags() const { return objectFinder->tags; }
  void SetFinderTags(const std::vector<std::string>& value) { objectFinder->tags = value; }
  CachePoint FinderCachePoint() const { return objectFinder->cachePoint; }
  void SetFinderCachePoint(CachePoint value) { objectFinder->cachePoint = value; }

 protected:
  // True when the own finder is kept (custom tags); otherwise `parent` is shared from now on.
  bool KeepOwnFinderOrShare(const std::shared_ptr<TaggedObjectFinder>& parent) {
    if (objectFinder->useCustomTags) {
      ownsObjectFinder = true;
      return true;
    }
    objectFinder = parent;
    return false;
  }
};

// Registers the finder's settings on component class C.
template <class C>
void DescribeObjectFinder(TypeBuilder<C>& t) {
  using O = typename C::FinderOwner;
  t.Property("objectFinder.useCustomTags", static_cast<bool (C::*)() const>(&O::FinderUsesCustomTags),
             static_cast<void (C::*)(bool)>(&O::SetFinderUsesCustomTags));
  t.Property("objectFinder.tags", static_cast<std::vector<std::string> (C::*)() const>(&O::FinderTags),
             static_cast<void (C::*)(const std::vector<std::string>&)>(&O::SetFinderTags));
  t.Property("objectFinder.cachePoint", static_cast<CachePoint (C::*)() const>(&O::FinderCachePoint),
             static_cast<void (C::*)(CachePoint)>(&O::SetFinderCachePoint));
  t.State("ownsObjectFinder", static_cast<bool C::*>(&O::ownsObjectFinder));
}

}  // namespace sg
