#pragma once
#include "platform/math/Math.h"

namespace sg {

// An axis-aligned box: what meshes, colliders and the navigation bake measure themselves by.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  // half the size
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  bool Contains(const Vector3& p) const;
  void Encapsulate(const Vector3& p);
};

}  // namespace sg
