#pragma once
// Writes what a player does as a scenario the simulator replays to the same end: the scene, the
// seed, the level and the frame step, and after each frame the keys that went down or up, the
// mouse axes that changed, the pointer while the left button is down, and the touches.
// A controller's sticks are not written: they feed the axes the keyboard also drives.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/Input.h"

namespace sg::sim {

class Recorder {
 public:
  Recorder(std::string scene, uint64_t seed, float frameDt, int level);
  // A method called before the first frame, as the desktop's --call does.
  void AddCall(const std::string& path);
  // Runs after frame `frame`; `input` still holds what was fed to it.
  void Note(const Input& input, int frame);
  // The frames noted so far, as a scenario file.
  nlohmann::json Scenario() const;
  bool Save(const std::filesystem::path& file, std::string* error) const;

 private:
  nlohmann::json head;
  nlohmann::json events = nlohmann::json::array();
  std::vector<std::pair<std::string, float>> axes;  // the last value written of each mouse axis
  Vector2 pointer{-1, -1};
  int frames = 0;
};

}  // namespace sg::sim
