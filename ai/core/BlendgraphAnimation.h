#pragma once
#include "ai/core/AIAnimationState.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"

namespace sg {

// Plays an agent's animation requests as states of the animator on its object.
class BlendgraphAnimation : public Behaviour {
 public:
  Ref<Animator> animator;
  Ref<AIAnimationState> prevAnim;  // the last record asked for

  void Awake() override;
  // A new record cross-fades to the animator state of its name when it fades in, or the last one
  // fades out; asking again for the same record, or for none, changes nothing.
  void OnAnimationState(Ref<AIAnimationState> animData);
};

}  // namespace sg
