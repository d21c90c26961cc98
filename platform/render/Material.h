#pragma once
#include <string>

#include "platform/math/Math.h"

namespace sg {

// How a renderer's surface looks: a colour (multiplied with the mesh's vertex colours, alpha
// included) and an optional texture named by the content (empty: untextured).
struct Material {
  Color color{1, 1, 1, 1};
  std::string texture;
};

}  // namespace sg
