#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace sg {

// The state graph an Animator plays: float parameters, and layers of named states, each
// playing one clip or a blend of clips along one parameter. Shared data.
//
//   {"parameters": {"Speed": 0, "Direction": 0},
//    "layers": [{"name": "Base", "weight": 1, "defaultState": "Idle", "states": [
//      {"name": "Idle", "clip": "clips/guard/idle"},
//      {"name": "Attack", "clip": "clips/guard/attack", "speed": 1.2},
//      {"name": "Move", "blend": "Speed", "motions": [{"clip": "clips/guard/walk", "threshold": 1},
//                                                     {"clip": "clips/guard/run", "threshold": 4}]}]}]}
//
// "weight" (layers above the first; default 1), "defaultState" (default: the first state) and
// "speed" (default 1) may be left out. Blend thresholds increase motion by motion. A state's
// clips repeat when their wrap mode is Loop (PingPong: back and forth); other clips hold their
// last pose while the state's time runs on.
struct AnimatorController {
  static constexpr const char* assetTypeName = "AnimatorController";

  struct Motion {
    std::shared_ptr<AnimationClip> clip;
    float threshold = 0.0f;
  };
  struct State {
    std::string name;
    int nameHash = 0;
    float speed = 1.0f;
    std::string blendParameter;  // empty: the state plays its one motion
    std::vector<Motion> motions;
  };
  struct Layer {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<State> states;
  };

  std::string name;
  std::vector<std::pair<std::string, float>> parameters;  // name and starting value
  std::vector<Layer> layers;

  using ClipSource = std::function<std::shared_ptr<AnimationClip>(const std::string& name, std::string* error)>;
  // On a fault: null, and `error` gives the JSON path and what was expected.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string name,
                                                      const ClipSource& loadClip, std::string* error);
};

}  // namespace sg
