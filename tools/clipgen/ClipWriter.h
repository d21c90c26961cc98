#pragma once
#include <functional>
#include <string>

#include "Pose.h"
#include "platform/animation/WrapMode.h"

namespace clipgen {

// One clip as the generator describes it: the body's pose at each time of the clip.
struct ClipDescription {
  std::string name;
  float length;
  sg::WrapMode wrapMode;
  std::function<Pose(float time)> pose;
};

// The clip file's text: the pose sampled 30 times a second, then thinned to the keys that
// linear interpolation needs to stay within half a degree (a millimetre for the hips).
std::string ClipFileText(const ClipDescription& clip);

}  // namespace clipgen
