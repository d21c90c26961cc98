#include "tools/sim/Trace.h"

#include "platform/core/SceneLoader.h"

namespace sg::sim {

using nlohmann::ordered_json;

ordered_json FieldJson(const Component& component, const FieldInfo& field) {
  return ordered_json(ValueToJson(field.get(component), field.shape));
}

ordered_json TraceLine(const World& world, const std::vector<TracedField>& trace, int frame, double time) {
  // Game time as the float the game sees.
  ordered_json line = {{"frame", frame}, {"time", static_cast<float>(time)}};
  for (const TracedField& t : trace) {
    const Component* c = t.path.Find(world);
    line[t.path.text] = c ? FieldJson(*c, *t.field) : ordered_json(nullptr);
  }
  return line;
}

ordered_json LogLine(int frame, const LogEntry& entry) {
  return {{"frame", frame}, {"log", LogLevelName(entry.level)}, {"text", entry.text}};
}

}  // namespace sg::sim
