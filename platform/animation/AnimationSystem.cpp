/*
 * Drops entries of destroyed components before each pass, since their raw Animated pointers would
 * dangle, then advances the enabled ones.
 */
#include "platform/animation/AnimationSystem.h"

namespace sg {

void AnimationSystem::Add(Behaviour& component, Animated& animated) { entries.push_back({&component, &animated}); }

void AnimationSystem::Animate(float deltaTime) {
  std::erase_if(entries, [](const Entry& e) { return !e.component; });
  for (const Entry& e : entries)
    if (e.component->IsActiveAndEnabled()) e.animated->Animate(deltaTime);
}

}  // namespace sg
