#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/services/AdOutcomes.h"
#include "tools/sim/MemberPath.h"

namespace sg::sim {

// One scripted input or action, applied at the start of its frame, before the frame runs.
struct Event {
  enum class Kind { Hold, Release, Axis, Call, Set, Touch };
  int frame = 0;
  Kind kind = Kind::Hold;
  std::string where;  // JSON path in the scenario file, for notes on the log
  int key = -1;       // Hold, Release
  std::string axis;   // Axis
  float axisValue = 0;
  MemberPath target;  // Call, Set
  const MethodInfo* method = nullptr;
  const FieldInfo* field = nullptr;
  nlohmann::json valueJson;  // Set: converted once the scene has loaded
  Value value;
  Touch touch;  // position in viewport coordinates until applied
};

// A field or property read after each traced frame.
struct TracedField {
  MemberPath path;
  const FieldInfo* field = nullptr;
};

// A scripted run of a scene. Reading checks everything the file alone can tell; Bind checks
// the rest against the loaded scene. Both say what is wrong and where: "FILE: /JSON/path: what".
struct Scenario {
  std::string scene;  // a build.json name, or a scene file (read relative to the scenario's folder)
  uint64_t seed = 1;
  float frameDt = 1.0f / 60.0f;
  float fixedDt = 0.02f;
  int frames = 0;
  std::vector<Event> events;  // by frame, file order within a frame
  std::vector<TracedField> trace;
  bool traceGui = false;  // "gui" in the trace list: what OnGUI drew in the frame
  int every = 1;
  AdOutcomes ads;  // what the ad service does, set before the scene loads

  static bool Read(const std::filesystem::path& file, Scenario& out, std::string* error);
  bool Bind(World& world, std::string* error);

  std::filesystem::path file;
};

// Feeds the event to the world's input or acts on its target; a target that is gone by now is
// noted on the world's log and skipped.
void Apply(const Event& event, World& world);

}  // namespace sg::sim
