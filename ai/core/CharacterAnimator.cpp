/*
 * Plays animation requests on the clip player that Awake looks up once; problems are logged as
 * warnings and leave the current clip playing.
 */
#include "ai/core/CharacterAnimator.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

void CharacterAnimator::Awake() {
  anim = GetComponentInChildren<ClipPlayer>();
  hasAnimationComponent = anim != nullptr;
  if (!hasAnimationComponent)
    GetWorld().log.Warning("No animation component found for the '{}' object or child objects", Name());
}

void CharacterAnimator::OnAnimationState(Ref<AIAnimationState> animState) {
  ClipPlayer* player = anim.Get();
  // Requests without a player are dropped silently, since Awake has already logged its absence.
  if (!player || !animState) return;
  const std::string& clip = animState->name;
  if (!player->HasState(clip)) {
    GetWorld().log.Warning("The animation state \"{}\" couldn't be found.", clip);
    return;
  }
  ClipState* state = player->State(clip);
  // Mode and speed go onto the player's own state for the clip before the fade begins, so the clip
  // blends in with the requested values.
  state->wrapMode = animState->animationWrapMode;
  state->speed = animState->speed;
  player->CrossFade(clip, 0.3f);
}

SG_COMPONENT(CharacterAnimator, Behaviour) {
  t.State("anim", &CharacterAnimator::anim);
  t.State("hasAnimationComponent", &CharacterAnimator::hasAnimationComponent);
  t.Method("OnAnimationState", &CharacterAnimator::OnAnimationState);
}

}  // namespace sg
