/*
 * Builds the JSON objects that a simulator run prints: traced fields, GUI commands and log lines.
 * Everything is read from the world as it stands at the call, so the caller decides which frame is
 * described. Ordered JSON keeps keys in insertion order, so output is laid out the same way from
 * run to run.
 */
#include "tools/sim/Trace.h"

#include "platform/core/SceneLoader.h"
#include "platform/ui/GUI.h"

namespace sg::sim {

using nlohmann::ordered_json;

ordered_json FieldJson(const Component& component, const FieldInfo& field) {
  return ordered_json(ValueToJson(field.get(component), field.shape));
}

ordered_json TraceLine(const World& world, const std::vector<TracedField>& trace, int frame, double time) {
  // Game time as the float the game sees.
  ordered_json line = {{"frame", frame}, {"time", static_cast<float>(time)}};
  for (const TracedField& t : trace) {
    // Looked up anew for each line, since the component may have gone since the last one.
    const Component* c = t.path.Find(world);
    line[t.path.text] = c ? FieldJson(*c, *t.field) : ordered_json(nullptr);
  }
  return line;
}

ordered_json GuiJson(const World& world) {
  ordered_json list = ordered_json::array();
  const GUI* gui = world.FindSystem<GUI>();
  // A world without a GUI system gives an empty array, not null.
  if (!gui) return list;
  for (const GUICommand& c : gui->Commands()) {
    const char* kind = c.kind == GUICommand::Kind::Texture ? "Texture"
                       : c.kind == GUICommand::Kind::Label ? "Label"
                                                           : "Box";
    ordered_json item = {{"kind", kind},
                         {"rect", {c.rect.x, c.rect.y, c.rect.width, c.rect.height}},
                         {"color", {c.color.r, c.color.g, c.color.b, c.color.a}}};
    if (c.texture) item["texture"] = c.texture->Name();
    if (c.kind == GUICommand::Kind::Label) item["text"] = c.text;
    // The matrix is left out when it is the identity.
    if (c.matrix != Matrix3(1.0f)) {
      ordered_json m = ordered_json::array();
      for (int col = 0; col < 3; ++col) m.push_back({c.matrix[col].x, c.matrix[col].y, c.matrix[col].z});
      item["matrix"] = m;
    }
    list.push_back(item);
  }
  return list;
}

ordered_json LogLine(int frame, const LogEntry& entry) {
  return {{"frame", frame}, {"log", LogLevelName(entry.level)}, {"text", entry.text}};
}

}  // namespace sg::sim
