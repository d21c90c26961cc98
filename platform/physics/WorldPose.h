#pragma once
#include "platform/math/Math.h"

namespace sg {

class Transform;

inline bool AllFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool AllFinite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Where a transform is in the world, read in one walk up its parents. Physics compares these
// step by step to see what game code moved.
struct WorldPose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};  // lossy: the product of the local scales

  // `depth` receives the number of parents.
  static WorldPose Of(const Transform& t, int* depth = nullptr);
  bool SamePlace(const WorldPose& o) const { return position == o.position && rotation == o.rotation; }
  bool IsFinite() const { return AllFinite(position) && AllFinite(rotation) && AllFinite(scale); }
};

}  // namespace sg
