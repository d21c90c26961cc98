#pragma once
// Rules that need the levels played. Each level's recorded playthrough from the first spawn point
// (scenarios/levelN-spawn0.json) is run, and the hero's path is held against the level's content:
//  - a death volume of a level needs a warning (an object named "Warning", a prompt or a jump-down
//    hint) that the path passes at most 12 m before it comes nearest the volume;
//  - a prompt or hint on the path comes before the move it names: the hero meets its volume before
//    the frame, nearest the volume, at which it makes that move.
#include <filesystem>
#include <vector>

#include "platform/geometry/Mesh.h"
#include "platform/math/Math.h"
#include "tools/checkcontent/ContentCheck.h"

namespace sg::check {

std::vector<Fault> CheckRoutes(const std::filesystem::path& contentRoot);

// The first frame of `path` nearest `box`, by horizontal distance; 0 for an empty path.
size_t NearestFrame(const std::vector<Vector3>& path, const Bounds& box);
// Horizontal distance from `p` to the box, 0 inside its footprint.
float Apart(const Vector3& p, const Bounds& box);
// Metres travelled along `path` from frame `from` to frame `to`.
float Travelled(const std::vector<Vector3>& path, size_t from, size_t to);
// The part of `path`'s length, 0 to 1, travelled within `reach` of some point of `other`: two
// levels play the same course when more than half of either one's path lies within 3 m of the
// other's (a level may pass through a place another uses).
float SharedPart(const std::vector<Vector3>& path, const std::vector<Vector3>& other, float reach);

}  // namespace sg::check
