/*
 * Works out which wrap mode applies to a state and maps its free-running time into the clip.
 */
#include "platform/animation/ClipState.h"

namespace sg {

// Needs a clip. wrapMode is declared before `clip`, so it is read before the pointer is moved
// away.
ClipState::ClipState(std::string n, std::shared_ptr<AnimationClip> c)
    : wrapMode(c->wrapMode), name(std::move(n)), clip(std::move(c)) {}

WrapMode ClipState::EffectiveWrapMode() const {
  if (wrapMode != WrapMode::Default) return wrapMode;
  if (clip->wrapMode != WrapMode::Default) return clip->wrapMode;
  return WrapMode::Once;
}

float ClipState::SampleTime() const {
  switch (EffectiveWrapMode()) {
    case WrapMode::Loop:
      return Repeat(time, Length());
    case WrapMode::PingPong:
      return PingPong(time, Length());
    default:
      return Clamp(time, 0.0f, Length());
  }
}

}  // namespace sg
