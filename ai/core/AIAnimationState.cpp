/*
 * Registers the data of one animation record, which has no behaviour of its own; attack states use
 * its name to find the matching clip or animator state.
 */
#include "ai/core/AIAnimationState.h"

#include "platform/core/Register.h"

namespace sg {

SG_COMPONENT(AIAnimationState, Component) {
  t.Field("name", &AIAnimationState::name);
  t.Field("startFrame", &AIAnimationState::startFrame);
  t.Field("endFrame", &AIAnimationState::endFrame);
  t.Field("speed", &AIAnimationState::speed);
  t.Field("animationWrapMode", &AIAnimationState::animationWrapMode);
  t.Field("crossFadeIn", &AIAnimationState::crossFadeIn);
  t.Field("crossFadeOut", &AIAnimationState::crossFadeOut);
  t.Field("transitionTime", &AIAnimationState::transitionTime);
  t.Field("foldoutOpen", &AIAnimationState::foldoutOpen);
}

}  // namespace sg
