#pragma once
#include "ai/core/AIAnimationState.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Component.h"

namespace sg {

// Plays an agent's animation requests as named clips of the clip player on its object or below.
class CharacterAnimator : public Behaviour {
 public:
  Ref<ClipPlayer> anim;
  bool hasAnimationComponent = false;

  void Awake() override;
  // The request's clip gets its wrap mode and speed and is cross-faded to over 0.3 s.
  void OnAnimationState(Ref<AIAnimationState> animState);
};

}  // namespace sg
