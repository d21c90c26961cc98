#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace sg {

// A jump, drop or step between two places of the navigation mesh, baked with the scene's mesh.
class OffMeshLink : public Component {
 public:
  Ref<Transform> startTransform;
  Ref<Transform> endTransform;
  bool biDirectional = true;
  int area = 0;  // 0 to 15; paths cross it only when their area mask has this bit
};

}  // namespace sg
