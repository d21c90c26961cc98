#pragma once
#include <vector>

#include "ClipWriter.h"

namespace clipgen {

// Every clip the hero's animation controller names, with its length and wrap mode.
std::vector<ClipDescription> HeroClips();

}  // namespace clipgen
