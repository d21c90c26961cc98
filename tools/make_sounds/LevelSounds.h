#pragma once
// The level's pickup sounds: the star chime and the jump-down hint.
#include <string>
#include <vector>

namespace sg::sounds {

struct GeneratedSound {
  std::string name;            // content/sounds/NAME.wav
  std::vector<float> samples;  // mono
  int rate;
};

std::vector<GeneratedSound> LevelSounds();

}  // namespace sg::sounds
