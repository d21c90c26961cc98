#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace sg::sim {

// The world's object tree: {"scene": NAME, "objects": [OBJECT, ...]}, where OBJECT is
// {"name", "tag", "layer", "active", "activeInHierarchy", "components": [{"type": T, FIELD: value, ...}],
//  "children": [OBJECT, ...]} with every reflected field and property of each component.
nlohmann::ordered_json DumpWorld(const World& world);

}  // namespace sg::sim
