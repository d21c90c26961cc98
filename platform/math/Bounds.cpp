/*
 * Tests points against an axis-aligned box, faces included, and grows it by rebuilding center and
 * extents from the widened corners.
 */
#include "platform/math/Bounds.h"

namespace sg {

bool Bounds::Contains(const Vector3& p) const {
  Vector3 lo = Min(), hi = Max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

void Bounds::Encapsulate(const Vector3& p) {
  Vector3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

}  // namespace sg
