/*
 * Builds an object around its transform and keeps its components, active state and messages.
 * Components enter through AttachComponent, which sets the owner and type record before the
 * component joins the list; AddComponent then hands them to the world if the object is already
 * adopted. An object's effective active flag combines its own flag with its parent's, so SetActive
 * here and SetParent in the transform both end in UpdateActiveInHierarchy. Messages find their
 * methods by name through each component's type record.
 */
#include "platform/core/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

SceneObject::SceneObject(World& w, std::string n) : name(std::move(n)), world(&w) {
  // The registry result is dereferenced without a test, so Transform must be registered before the
  // first object is built. It is attached first, which is why the front of the list can be cast to
  // it.
  AttachComponent(std::make_unique<Transform>(), *registry::Find(typeid(Transform)));
  transform = static_cast<Transform*>(components.front().get());
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int value) {
  if (value < 0 || value > 31) {
    world->log.Error("layer {} of \"{}\" is outside 0 to 31", value, name);
    return;
  }
  layer = value;
}

void SceneObject::SetActive(bool value) {
  // Only the object's own flag is compared. Switching on an object under an inactive parent
  // changes this flag but leaves it inactive in the hierarchy, so the world hears nothing.
  if (activeSelf == value) return;
  activeSelf = value;
  UpdateActiveInHierarchy();
}

void SceneObject::UpdateActiveInHierarchy() {
  // Every object below gets its new flag before any component hears of the change, so that a
  // component woken by it sees its children as they now are.
  std::vector<SceneObject*> changed;
  // Parents are settled before their children, since each child reads its parent's new flag. With
  // a parent just switched off, a child whose own flag is on computes on && off and goes inactive
  // too.
  auto update = [&changed](SceneObject& o, auto& self) -> void {
    Transform* parent = o.transform->Parent();
    bool now = o.activeSelf && (!parent || parent->Owner().activeInHierarchy);
    if (now != o.activeInHierarchy) {
      o.activeInHierarchy = now;
      changed.push_back(&o);
    }
    for (Transform* child : o.transform->Children()) self(child->Owner(), self);
  };
  update(*this, update);
  // Flags are kept right on templates and staged trees as well, but just adopted objects are
  // reported to the world.
  for (SceneObject* o : changed)
    if (o->adopted) world->ActiveChanged(*o);
}

std::string SceneObject::Path() const {
  std::string path = name;
  for (Transform* p = transform->Parent(); p; p = p->Parent()) path = p->Owner().name + "/" + path;
  return path;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
  component->owner = this;
  component->typeInfo = &type;
  components.push_back(std::move(component));
}

void SceneObject::ReportUnregistered(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, hence the free below, which also accepts null. If
  // demangling fails, the raw type name is logged.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string typeName = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  world->log.Error("cannot add {} to \"{}\": the class is not registered (SG_COMPONENT)", typeName, name);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    world->log.Error("cannot add {} to \"{}\": it is abstract", type.name, name);
    return nullptr;
  }
  if (type.cppType == typeid(Transform)) {
    world->log.Error("\"{}\" already has its transform", name);
    return nullptr;
  }
  AttachComponent(type.create(), type);
  Component* c = components.back().get();
  if (adopted) world->AdoptComponent(*c);
  return c;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components)
    if (c->Type().IsA(type)) return c.get();
  return nullptr;
}

// A method without parameters ignores the argument; one with several takes a list's items.
static ValueList MessageArguments(const MethodInfo& m, const Value& argument) {
  if (m.Arity() == 0) return {};
  // A method with one parameter gets a list whole, as its single argument.
  if (m.Arity() > 1 && argument.Is<ValueList>()) return argument.As<ValueList>();
  return {argument};
}

void SceneObject::SendMessage(const std::string& method, const Value& argument, bool requireReceiver) {
  bool received = false;
  // Receivers may add components; walk by index over the ones there now.
  size_t count = components.size();
  // The second bound covers a receiver that shrinks the list: with a count of 3 and one component
  // removed, the walk stops at index 2 instead of reading past the end.
  for (size_t i = 0; i < count && i < components.size(); ++i) {
    Component& c = *components[i];
    const MethodInfo* m = c.Type().FindMethod(method);
    if (!m) continue;
    received = true;
    std::string error;
    if (!m->call(c, MessageArguments(*m, argument), &error))
      world->log.Error("message \"{}\" to {} on \"{}\": {}", method, c.Type().name, name, error);
  }
  if (!received && requireReceiver) world->log.Error("message \"{}\" to \"{}\" has no receiver", method, name);
}

SG_COMPONENT_NAMED(Transform, "Transform", "Component") {
  t.Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition);
  t.Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation);
  t.Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
  t.Property("position", &Transform::Position, &Transform::SetPosition, false);
  t.Property("rotation", &Transform::Rotation, &Transform::SetRotation, false);
  t.Property("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles, false);
  t.Property("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, false);
  t.Property("forward", &Transform::Forward);
}

}  // namespace sg
