#include "ai/core/ComponentHelper.h"

#include "platform/core/Reflection.h"

namespace sg {

Component* ComponentHelper::AddComponentByName(SceneObject& targetObject, const std::string& componentName,
                                               const std::string& namespaceName) {
  // The registry holds the game's component types by name, so one lookup serves for the game's
  // own module and for bare names alike.
  std::string typeName = namespaceName.empty() ? componentName : namespaceName + "." + componentName;
  const TypeInfo* type = registry::Find(typeName);
  if (!type && !namespaceName.empty()) type = registry::Find(componentName);
  return type ? targetObject.AddComponent(*type) : nullptr;
}

}  // namespace sg
