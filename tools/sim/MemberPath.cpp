/*
 * Ties a textual path to a live component in two stages: Parse needs only the type registry, while
 * Find and Check need a world.
 */
#include "tools/sim/MemberPath.h"

namespace sg::sim {

bool MemberPath::Parse(const std::string& text, MemberPath& out, std::string* error) {
  // Object names may hold dots and colons; type and member names hold neither.
  size_t colon = text.rfind(':');
  // Searching from the last colon skips dots in the object's name: in "Hero.v2:Health.current" the
  // colon is at 7 and the dot at 14.
  size_t dot = colon == std::string::npos ? std::string::npos : text.find('.', colon);
  if (colon == 0 || dot == std::string::npos || dot == colon + 1 || dot + 1 == text.size()) {
    *error = "expected \"OBJECT:Component.member\", got \"" + text + "\"";
    return false;
  }
  std::string typeName = text.substr(colon + 1, dot - colon - 1);
  const TypeInfo* type = registry::Find(typeName);
  if (!type) {
    *error = "unknown component type \"" + typeName + "\"";
    return false;
  }
  out.text = text;
  out.object = text.substr(0, colon);
  out.type = type;
  out.member = text.substr(dot + 1);
  return true;
}

// Looks the path up anew on each call and keeps no pointer. Needs a successful Parse first, since
// type is dereferenced.
Component* MemberPath::Find(const World& world) const {
  SceneObject* o = world.FindByPath(object);
  return o && !o->IsBeingDestroyed() ? o->GetComponent(*type) : nullptr;
}

bool MemberPath::Check(const World& world, std::string* error) const {
  SceneObject* o = world.FindByPath(object);
  if (!o) {
    *error = "no object \"" + object + "\" in the scene";
    return false;
  }
  if (!o->GetComponent(*type)) {
    *error = "\"" + object + "\" has no " + type->name;
    return false;
  }
  return true;
}

}  // namespace sg::sim
