#pragma once
#include <string>
#include <vector>

namespace make_sounds {

struct Sound {
  std::string name;            // content/sounds/NAME.wav
  std::vector<float> samples;  // mono
};

inline constexpr int enemySoundRate = 22050;

// The enemies' voices and weapons: a shout on spotting the hero, a horn calling for help, a yelp
// when fleeing, a grunt when hurt, the sword's clang, the bow's twang and the whoosh of a jump.
std::vector<Sound> EnemySounds();

}  // namespace make_sounds
