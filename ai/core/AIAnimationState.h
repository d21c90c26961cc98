#pragma once
#include <string>

#include "platform/animation/WrapMode.h"
#include "platform/core/Component.h"

namespace sg {

// One named animation of an enemy, as the states ask for it and the receivers play it.
class AIAnimationState : public Component {
 public:
  std::string name = "Untitled";
  int startFrame = 0;  // designer data
  int endFrame = 0;    // designer data
  float speed = 1;
  WrapMode animationWrapMode = WrapMode::Loop;
  bool crossFadeIn = false;
  bool crossFadeOut = false;
  float transitionTime = 0.2f;  // fraction of the animator state's length
  bool foldoutOpen = false;     // editor only
};

}  // namespace sg
