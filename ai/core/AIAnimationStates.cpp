/*
 * Looks up animation records by name, remembering each one found so that later requests skip the
 * list.
 */
#include "ai/core/AIAnimationStates.h"

#include "platform/core/Register.h"

namespace sg {

AIAnimationState* AIAnimationStates::GetStateWithName(const std::string& stateName) {
  // A remembered reference that has gone empty is passed over and searched for again.
  if (auto it = statesDictionary.find(stateName); it != statesDictionary.end() && it->second) return it->second.Get();
  for (const Ref<AIAnimationState>& s : states)
    if (s && s->name == stateName) {
      // Of records sharing a name, the first in the list wins.
      statesDictionary[stateName] = s;
      return s.Get();
    }
  return nullptr;
}

SG_COMPONENT(AIAnimationStates, Component) {
  t.Field("animationType", &AIAnimationStates::animationType);
  t.Field("states", &AIAnimationStates::states);
  t.Field("animationStatesSceneObject", &AIAnimationStates::animationStatesSceneObject);
}

}  // namespace sg
