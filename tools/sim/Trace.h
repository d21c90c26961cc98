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

// {"frame": n, "log": "warning", "text": "..."}
nlohmann::ordered_json LogLine(int frame, const LogEntry& entry);

}  // namespace sg::sim
