/*
 * Composes a world pose from local transforms, from the object up to its root.
 */
#include "platform/physics/WorldPose.h"

#include "platform/core/Transform.h"

namespace sg {

WorldPose WorldPose::Of(const Transform& t, int* depth) {
  WorldPose p{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  int parents = 0;
  for (const Transform* a = t.Parent(); a; a = a->Parent(), ++parents) {
    // Scale, rotation, then offset: an unrotated parent at x 1 with scale 2 takes x 1 to 3.
    p.position = a->LocalRotation() * (a->LocalScale() * p.position) + a->LocalPosition();
    p.rotation = a->LocalRotation() * p.rotation;
    p.scale = a->LocalScale() * p.scale;
  }
  if (depth) *depth = parents;
  return p;
}

}  // namespace sg
