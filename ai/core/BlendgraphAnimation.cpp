/*
 * Turns animation requests into animator cross-fades, comparing each record with the previous one
 * to skip repeats and to honour the fade-out of the one being left.
 */
#include "ai/core/BlendgraphAnimation.h"

#include "platform/core/Register.h"

namespace sg {

void BlendgraphAnimation::Awake() { animator = GetComponent<Animator>(); }

void BlendgraphAnimation::OnAnimationState(Ref<AIAnimationState> animData) {
  if (!animData || animData == prevAnim) return;
  bool fade = animData->crossFadeIn || (prevAnim && prevAnim->crossFadeOut);
  if (fade && animator) animator->CrossFade(animData->name, animData->transitionTime);
  // Remembered even when no fade ran, because the next request is judged against this one.
  prevAnim = animData;
}

SG_COMPONENT(BlendgraphAnimation, Behaviour) {
  t.State("animator", &BlendgraphAnimation::animator);
  t.State("prevAnim", &BlendgraphAnimation::prevAnim);
  t.Method("OnAnimationState", &BlendgraphAnimation::OnAnimationState);
}

}  // namespace sg
