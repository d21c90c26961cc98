/*
 * Compares the agent's layer with each target's and stops at the first match; empty references are
 * skipped, and no targets gives false.
 */
#include "ai/triggers/InSameLayerTrigger.h"

#include "ai/core/AIBehaviors.h"

namespace sg {

bool InSameLayerTrigger::Evaluate(AIBehaviors& fsm) {
  int layer = fsm.Owner().Layer();
  for (const Ref<Transform>& t : objectFinder->GetTransforms())
    if (t && t->Owner().Layer() == layer) return true;
  return false;
}

SG_COMPONENT(InSameLayerTrigger, BaseTrigger) {}

}  // namespace sg
