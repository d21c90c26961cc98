#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/core/AIAnimationState.h"
#include "ai/core/AIEnums.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace sg {

// An enemy's animation records, found by name.
class AIAnimationStates : public Component {
 public:
  AnimationType animationType = AnimationType::Auto;
  std::vector<Ref<AIAnimationState>> states{Ref<AIAnimationState>()};
  Ref<SceneObject> animationStatesSceneObject;  // designer data
  // Records found so far by name. A name once found is answered from here, also after `states`
  // has changed, as long as the record still exists.
  std::unordered_map<std::string, Ref<AIAnimationState>> statesDictionary;

  // The first record of that name, or null.
  AIAnimationState* GetStateWithName(const std::string& stateName);
};

}  // namespace sg
