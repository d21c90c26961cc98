#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace sg {

class World;

// A named object in the scene with a tag, a layer, an active flag, one transform and its components.
class SceneObject final : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";

  int Layer() const { return layer; }
  void SetLayer(int value);  // 0 to 31; other values are refused with an error on the log
  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }

  Transform& GetTransform() const { return *transform; }
  World& GetWorld() const { return *world; }
  // The object's path of names from its root: "Hero/root/head".
  std::string Path() const;
  bool IsBeingDestroyed() const { return dying; }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  // Null, with an error on the log, for a class that is abstract or has no registration.
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  Component* GetComponent(const TypeInfo& type) const;
  // Depth first from this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then each parent in turn.
  template <class T>
  T* GetComponentInParent() const;

  // Calls the reflected method `method` on every component that has one. With `requireReceiver`,
  // an object without any receiver is an error on the log. The argument may be any reflected
  // value, a plain struct among them (SendMessage("MeleeAttack", ToValue(attackData)), Register.h);
  // a method with several parameters takes a list's items.
  void SendMessage(const std::string& method, const Value& argument = {}, bool requireReceiver = false);

 private:
  friend class World;
  friend class Transform;
  void AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type);
  void ReportUnregistered(const std::type_info& type);
  void UpdateActiveInHierarchy();

  World* world;
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  bool dying = false;
  bool keepOnLoad = false;
  bool adopted = false;  // part of the running world (not a prefab template or a staged load)
  Transform* transform = nullptr;
  std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* SceneObject::AddComponent() {
  const TypeInfo* type = registry::Find(typeid(T));
  if (!type) {
    ReportUnregistered(typeid(T));
    return nullptr;
  }
  return static_cast<T*>(AddComponent(*type));
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform->Children())
    if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  transform->ForEachDepthFirst([&](Transform& t) {
    if (!includeInactive && !t.Owner().ActiveInHierarchy()) return;
    for (T* c : t.Owner().GetComponents<T>()) out.push_back(c);
  });
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = transform; t; t = t->Parent())
    if (T* c = t->Owner().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner->GetComponentInParent<T>();
}

}  // namespace sg
