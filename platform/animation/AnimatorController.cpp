/*
 * Reads a controller from JSON and refuses anything it does not expect, such as an unknown key or
 * a value of the wrong type. FromJson reads the parameters first and then the layers; each layer
 * reads its states and each state its clips, with the JSON path growing on the way down. The order
 * matters because a blend state is checked against the parameters already read. A fault at any
 * depth is thrown as a ControllerError, which FromJson catches and turns into a message and a null
 * result, so the caller does not get a half-read controller.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/Animator.h"
#include "platform/core/StrictJson.h"

namespace sg {

using nlohmann::json;

namespace {

// The path is empty for the document itself and otherwise reads like /layers/0/states/2/clip,
// built up by the callers as they descend.
struct ControllerError {
  std::string path;
  std::string what;
};

// Catches misspelt optional keys, which would otherwise quietly leave the default in force.
// Callers check that `j` is an object first, because items() on an array would yield its indexes
// as keys.
void ExpectKeys(const json& j, const std::string& path, std::initializer_list<const char*> keys, const char* what) {
  for (const auto& item : j.items())
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return item.key() == k; }))
      throw ControllerError{path + "/" + item.key(), std::string("unknown key of ") + what};
}

// Only an absent key gives the fallback. A key that is present but is no usable number is a fault,
// so a typing error does not pass for the default.
float NumberAt(const json& j, const char* key, float fallback, const std::string& path) {
  if (!j.contains(key)) return fallback;
  float value = 0;
  if (!JsonFloat(j[key], &value)) throw ControllerError{path + "/" + key, "expected a number within a float's range"};
  return value;
}

// The loader's own error text becomes the fault's text, placed under the "clip" key that named the
// clip.
std::shared_ptr<AnimationClip> ClipAt(const json& j, const std::string& path,
                                      const AnimatorController::ClipSource& load) {
  if (!j.contains("clip") || !j["clip"].is_string())
    throw ControllerError{path + "/clip", "expected the name of a clip"};
  std::string error;
  auto clip = load(j["clip"].get<std::string>(), &error);
  if (!clip) throw ControllerError{path + "/clip", error};
  return clip;
}

// A state takes one of two shapes: "blend" with "motions", or a single "clip". Mixing them is a
// fault. `controller` must already hold its parameters; nothing else of it is read here.
AnimatorController::State ReadState(const json& s, const std::string& path, const AnimatorController& controller,
                                    const AnimatorController::ClipSource& load) {
  if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
    throw ControllerError{path, "expected a state with a \"name\""};
  ExpectKeys(s, path, {"name", "clip", "speed", "blend", "motions"}, "a state (name, clip, speed, blend, motions)");
  AnimatorController::State state;
  state.name = s["name"].get<std::string>();
  // Derived from the name, so code that renames a state later must compute it again.
  state.nameHash = Animator::StringToHash(state.name);
  state.speed = NumberAt(s, "speed", 1.0f, path);
  if (s.contains("blend")) {
    if (!s["blend"].is_string()) throw ControllerError{path + "/blend", "expected the name of a parameter"};
    state.blendParameter = s["blend"].get<std::string>();
    bool declared = std::any_of(controller.parameters.begin(), controller.parameters.end(),
                                [&](const auto& p) { return p.first == state.blendParameter; });
    if (!declared)
      throw ControllerError{path + "/blend", "no parameter \"" + state.blendParameter + "\" in \"parameters\""};
    if (s.contains("clip")) throw ControllerError{path + "/clip", "a blend state lists its clips in \"motions\""};
    if (!s.contains("motions") || !s["motions"].is_array() || s["motions"].empty())
      throw ControllerError{path + "/motions", "expected [{\"clip\": name, \"threshold\": number}, ...]"};
    const json& motions = s["motions"];
    for (size_t i = 0; i < motions.size(); ++i) {
      std::string p = path + "/motions/" + std::to_string(i);
      if (!motions[i].is_object()) throw ControllerError{p, "expected {\"clip\": name, \"threshold\": number}"};
      ExpectKeys(motions[i], p, {"clip", "threshold"}, "a motion (clip, threshold)");
      // Checked here because NumberAt would turn a missing threshold into 0 without complaint.
      if (!motions[i].contains("threshold")) throw ControllerError{p + "/threshold", "expected a number"};
      AnimatorController::Motion m{ClipAt(motions[i], p, load), NumberAt(motions[i], "threshold", 0.0f, p)};
      // Equal thresholds fail too: 1, 4 passes, while 1, 1 and 4, 1 are both refused at the second
      // motion. Neighbouring motions therefore have a gap above zero between them.
      if (!state.motions.empty() && m.threshold <= state.motions.back().threshold)
        throw ControllerError{p + "/threshold", "thresholds must increase motion by motion"};
      state.motions.push_back(std::move(m));
    }
  } else {
    if (s.contains("motions")) throw ControllerError{path + "/motions", "motions need a \"blend\" parameter"};
    // The threshold is only a filler here; the empty blendParameter is what marks a state with one
    // motion.
    state.motions.push_back({ClipAt(s, path, load), 0.0f});
  }
  return state;
}

// Only "states" is required, and it may not be empty, so index 0 is a valid default state in a
// layer that was read.
AnimatorController::Layer ReadLayer(const json& l, const std::string& path, const AnimatorController& controller,
                                    const AnimatorController::ClipSource& load) {
  if (!l.is_object()) throw ControllerError{path, "expected a layer {\"name\", \"states\"}"};
  ExpectKeys(l, path, {"name", "weight", "defaultState", "states"}, "a layer (name, weight, defaultState, states)");
  AnimatorController::Layer layer;
  if (l.contains("name")) {
    if (!l["name"].is_string()) throw ControllerError{path + "/name", "expected a string"};
    layer.name = l["name"].get<std::string>();
  }
  layer.weight = NumberAt(l, "weight", 1.0f, path);
  if (!l.contains("states") || !l["states"].is_array() || l["states"].empty())
    throw ControllerError{path + "/states", "expected a list of states"};
  for (size_t i = 0; i < l["states"].size(); ++i) {
    std::string p = path + "/states/" + std::to_string(i);
    AnimatorController::State state = ReadState(l["states"][i], p, controller, load);
    // Compares with the states read so far, so the fault points at the second use of the name. The
    // search for the default state by name relies on names being unique.
    for (const auto& other : layer.states)
      if (other.name == state.name) throw ControllerError{p + "/name", "state \"" + state.name + "\" is named twice"};
    layer.states.push_back(std::move(state));
  }
  // Resolved after all states are read, so it may name any of them. A value that is not a string
  // matches no state and ends in the same fault as an unknown name.
  if (l.contains("defaultState")) {
    const json& d = l["defaultState"];
    auto it = std::find_if(layer.states.begin(), layer.states.end(),
                           [&](const auto& s) { return d.is_string() && s.name == d.get<std::string>(); });
    if (it == layer.states.end())
      throw ControllerError{path + "/defaultState", "expected the name of a state of this layer"};
    layer.defaultState = static_cast<int>(it - layer.states.begin());
  }
  return layer;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j, std::string name,
                                                                 const ClipSource& loadClip, std::string* error) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::move(name);
  try {
    if (!j.is_object()) throw ControllerError{"", "expected a controller {\"parameters\", \"layers\"}"};
    ExpectKeys(j, "", {"parameters", "layers"}, "a controller (parameters, layers)");
    if (j.contains("parameters")) {
      if (!j["parameters"].is_object())
        throw ControllerError{"/parameters", "expected {\"name\": starting value, ...}"};
      // nlohmann::json keeps object keys sorted, so the parameters come out in name order rather
      // than file order: "Speed" before "Direction" in the file still puts Direction at index 0.
      for (auto& [key, v] : j["parameters"].items()) {
        float value = 0;
        if (!JsonFloat(v, &value))
          throw ControllerError{"/parameters/" + key, "expected a number within a float's range"};
        controller->parameters.emplace_back(key, value);
      }
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
      throw ControllerError{"/layers", "expected a list of layers"};
    for (size_t i = 0; i < j["layers"].size(); ++i)
      controller->layers.push_back(ReadLayer(j["layers"][i], "/layers/" + std::to_string(i), *controller, loadClip));
  } catch (const ControllerError& e) {
    // A fault of the document itself has no path and so gets no prefix; others read like "/layers:
    // expected a list of layers". The caller may pass a null `error`.
    if (error) *error = (e.path.empty() ? "" : e.path + ": ") + e.what;
    return nullptr;
  }
  return controller;
}

}  // namespace sg
