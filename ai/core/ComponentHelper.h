#pragma once
#include <string>

#include "platform/core/SceneObject.h"

namespace sg {

class ComponentHelper {
 public:
  // Adds the component type "namespaceName.componentName" (or just componentName when the
  // namespace is empty) to `targetObject`, falling back to the bare name; null when no such
  // type is registered (or it cannot be added).
  static Component* AddComponentByName(SceneObject& targetObject, const std::string& componentName,
                                       const std::string& namespaceName);
};

}  // namespace sg
