#pragma once
// The hero's climbing sounds: a grip on stone with a short breath of effort, three variations.
#include <string>
#include <vector>

namespace sg::sounds {

struct Sound {
  std::string name;
  std::vector<float> samples;  // mono
  int rate;
};

std::vector<Sound> ClimbSounds();

}  // namespace sg::sounds
