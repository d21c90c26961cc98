/*
 * Collects input as scenario events. The constructor writes the fixed settings, Note compares each
 * frame's input with what was last written and appends the differences, and Scenario joins the two
 * with the frame count.
 */
#include "tools/sim/Recorder.h"

#include <fstream>

namespace sg::sim {

namespace {

constexpr const char* mouseAxes[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel"};

// Null means the touch is not written: a stationary finger adds nothing to its last event. A
// cancelled touch is written as ended.
const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      return "ended";
    case TouchPhase::Stationary:
      break;
  }
  return nullptr;
}

}  // namespace

Recorder::Recorder(std::string scene, uint64_t seed, float frameDt, int level) {
  head = {{"scene", std::move(scene)}, {"seed", seed}, {"frame_dt", frameDt}, {"store", {{"level", level}}}};
  // Starting from zero, an axis that never moves writes no event.
  for (const char* axis : mouseAxes) axes.emplace_back(axis, 0.0f);
}

void Recorder::AddCall(const std::string& path) { events.push_back({{"frame", 0}, {"call", path}}); }

void Recorder::Note(const Input& input, int frame) {
  // Frames count from 0, so noting frame 9 makes a run of 10.
  frames = frame + 1;
  auto viewport = [&](Vector2 pixels) {
    return nlohmann::json{{"x", pixels.x / static_cast<float>(input.ScreenWidth())},
                          {"y", pixels.y / static_cast<float>(input.ScreenHeight())}};
  };
  // Before the key, so that a press of the left button lands where it did.
  if ((input.GetKeyDown("Mouse0") || input.GetKey("Mouse0")) && input.PointerPosition() != pointer) {
    // The stored position starts at (-1, -1), so a first press at any on-screen point is written.
    pointer = input.PointerPosition();
    events.push_back({{"frame", frame}, {"pointer", viewport(pointer)}});
  }
  for (const std::string& key : Input::KeyNames()) {
    if (input.GetKeyDown(key)) events.push_back({{"frame", frame}, {"hold", key}});
    if (input.GetKeyUp(key)) events.push_back({{"frame", frame}, {"release", key}});
  }
  for (auto& [axis, last] : axes) {
    float value = input.GetAxis(axis);
    // Writes a return to 0 as well, since that differs from the last value.
    if (value == last) continue;
    last = value;
    events.push_back({{"frame", frame}, {"axis", axis}, {"value", value}});
  }
  for (const Touch& t : input.Touches())
    if (const char* phase = PhaseName(t.phase)) {
      nlohmann::json touch = viewport(t.position);
      touch["id"] = t.fingerId;
      touch["phase"] = phase;
      events.push_back({{"frame", frame}, {"touch", touch}});
    }
}

nlohmann::json Recorder::Scenario() const {
  nlohmann::json s = head;
  s["frames"] = frames;
  s["events"] = events;
  return s;
}

bool Recorder::Save(const std::filesystem::path& file, std::string* error) const {
  std::ofstream out(file);
  // A failed open leaves the stream false, so both tests fall through to the error.
  if (out) out << Scenario().dump(1) << "\n";
  if (out) return true;
  if (error) *error = file.string() + ": cannot be written";
  return false;
}

}  // namespace sg::sim
