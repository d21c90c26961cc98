#pragma once
#include <string>
#include <vector>

namespace make_sounds {

// One generated sound, before it is written.
struct Sound {
  std::string name;            // content/sounds/NAME.ogg
  std::vector<float> samples;  // mono
};

}  // namespace make_sounds
