/*
 * Finds components, calls their methods and prints their fields by name, using the type registry.
 * Call takes a text of the form object:Type.method, splits it, and goes through FindComponent and
 * CallMethod, stopping with a message at the first step that fails.
 */
#include "app/Reflect.h"

#include <fmt/format.h>

#include "platform/core/World.h"

namespace sg::app {

// Gives the first match in the world's object order, passing over inactive objects and those being
// destroyed.
Component* FindComponent(const World& world, std::string_view typeName) {
  const TypeInfo* type = registry::Find(std::string(typeName));
  if (!type) return nullptr;
  for (auto& o : world.Objects())
    if (o->ActiveInHierarchy() && !o->IsBeingDestroyed())
      if (Component* c = o->GetComponent(*type)) return c;
  return nullptr;
}

// The text is tried as a plain name first and as a path only if that finds nothing.
Component* FindComponent(const World& world, const std::string& objectName, std::string_view typeName) {
  const TypeInfo* type = registry::Find(std::string(typeName));
  SceneObject* object = world.Find(objectName);
  if (!object) object = world.FindByPath(objectName);
  return type && object ? object->GetComponent(*type) : nullptr;
}

bool CallMethod(Component& component, const std::string& method, std::string* error) {
  const MethodInfo* m = component.Type().FindMethod(method);
  // Only methods without parameters qualify, because the call below passes an empty argument list.
  if (!m || m->Arity() != 0) {
    *error = fmt::format("{} has no method {}() to call", component.Type().name, method);
    return false;
  }
  return m->call(component, {}, error);
}

bool Call(World& world, const std::string& call, std::string* error) {
  // Splitting at the first colon and the last dot lets object names contain dots. "Door:Gate.Open"
  // has them at 4 and 9, which gives "Door", the 4 letters "Gate", and "Open".
  size_t colon = call.find(':');
  size_t dot = call.rfind('.');
  std::string object = call.substr(0, colon);
  std::string type = call.substr(colon + 1, dot - colon - 1);
  std::string method = call.substr(dot + 1);
  if (!registry::Find(type)) {
    *error = fmt::format("--call {}: there is no component type {}", call, type);
    return false;
  }
  Component* c = FindComponent(world, object, type);
  if (!c) {
    *error = fmt::format("--call {}: no object {} with a {} in scene {}", call, object, type, world.SceneName());
    return false;
  }
  if (!CallMethod(*c, method, error)) {
    *error = "--call " + call + ": " + *error;
    return false;
  }
  return true;
}

std::string FieldText(const Component& component, const std::string& field) {
  const FieldInfo* f = component.Type().FindField(field);
  if (!f) return "?";
  Value v = f->get(component);
  // Must precede the plain int case, or enum values would print as numbers; a value without a name
  // still does.
  if (const EnumInfo* e = f->shape.Enum(); e && v.Is<int>()) {
    const char* name = e->NameOf(v.As<int>());
    return name ? name : fmt::format("{}", v.As<int>());
  }
  if (v.Is<bool>()) return v.As<bool>() ? "true" : "false";
  if (v.Is<int>()) return fmt::format("{}", v.As<int>());
  if (v.Is<float>()) return fmt::format("{:.2f}", v.As<float>());
  if (v.Is<std::string>()) return v.As<std::string>();
  if (v.Is<Vector3>())
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.As<Vector3>().x, v.As<Vector3>().y, v.As<Vector3>().z);
  // A value of another type reads the same as an unknown field.
  return "?";
}

}  // namespace sg::app
