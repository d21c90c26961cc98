#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

enum class LightType { Directional, Point };

// Light for the desktop build's shading. A directional light shines along its object's
// forward axis from infinitely far away; a point light from its position, fading out at range.
class Light : public Behaviour {
 public:
  LightType lightType = LightType::Directional;  // not "type": scenes use that key for the component type
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;  // metres; point lights only
};

}  // namespace sg
