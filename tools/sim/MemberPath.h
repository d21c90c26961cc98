#pragma once
#include <string>

#include "platform/core/World.h"

namespace sg::sim {

// "OBJECT:Component.member": an object by its name path from a root ("Hero/root/head"), the first
// component of a type on it (Transform too), and one of that type's fields or methods.
struct MemberPath {
  std::string text;
  std::string object;
  const TypeInfo* type = nullptr;
  std::string member;

  // Splits the text and looks up the component type; the member is the caller's to look up.
  static bool Parse(const std::string& text, MemberPath& out, std::string* error);
  // The component named now; null once its object or component is gone.
  Component* Find(const World& world) const;
  // After the scene has loaded: the object exists and carries the component.
  bool Check(const World& world, std::string* error) const;
};

}  // namespace sg::sim
