#pragma once
// Full-screen effects applied to the picture of the camera on the same object while enabled.
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sg {

// Blurs the picture: each iteration samples around every pixel at a growing offset.
class BlurEffect : public Behaviour {
 public:
  int iterations = 3;
  float blurSpread = 0.6f;  // offset step per iteration, in pixels
};

// Adds a blurred copy of the picture's bright parts on top of it.
class GlowEffect : public Behaviour {
 public:
  float glowIntensity = 1.5f;  // 0 adds nothing
  Color glowTint{1, 1, 1, 0};
  int blurIterations = 3;
  float blurSpread = 0.7f;
};

}  // namespace sg
