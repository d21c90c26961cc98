#pragma once
#include <vector>

#include "ClipWriter.h"

namespace clipgen {

// The enemies' clips, on their own skeletons (the hero's bone names, their own build). The
// sword fighter and the archer share how they walk, fall and die; each has its own fighting.
std::vector<ClipDescription> EnemySwordClips();
std::vector<ClipDescription> EnemyArcherClips();

}  // namespace clipgen
