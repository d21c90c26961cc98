#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "tools/sim/Scenario.h"

namespace sg::sim {

// A field's value as JSON: vectors as arrays, enumerations by name, references as object paths.
nlohmann::ordered_json FieldJson(const Component& component, const FieldInfo& field);

// {"frame": n, "time": t, PATH: value, ...} in the order of the trace list; null for a path whose
// object or component is gone.
nlohmann::ordered_json TraceLine(const World& world, const std::vector<TracedField>& trace, int frame, double time);

// What OnGUI drew in the frame, in order: [{"kind": "Texture", "rect": [x, y, w, h], "color": [...],
// "texture": NAME}, {"kind": "Label", "rect": ..., "color": ..., "text": "2:05"}, ...]; a
// command drawn under a turned or moved GUI matrix also carries it, column by column.
nlohmann::ordered_json GuiJson(const World& world);

// {"frame": n, "log": "warning", "text": "..."}
nlohmann::ordered_json LogLine(int frame, const LogEntry& entry);

}  // namespace sg::sim
