#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace sg {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& Owner() const { return *owner; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  const TypeInfo& Type() const { return *typeInfo; }
  const std::string& Name() const;  // the owner's name

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner = nullptr;
  const TypeInfo* typeInfo = nullptr;
};

// A component with an enabled flag and the engine's hooks. Hooks are called in creation order
// within each pass; only the passes a class defines cost it anything.
class Behaviour : public Component {
 public:
  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled, on an active object, and not being destroyed.
  bool IsActiveAndEnabled() const { return live; }
  bool HasStarted() const { return started; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics, after a fixed step: `other` met or left a trigger, or a collider, of this object
  // (or of a collider below it that moves with this object's rigid body). The two-argument
  // forms also name this side's collider; by default they call the one-argument forms, so a
  // component overrides whichever it needs. Collision::thisCollider names this side's.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnTriggerEnter(Collider& other, Collider& /*self*/) { OnTriggerEnter(other); }
  virtual void OnTriggerExit(Collider& other, Collider& /*self*/) { OnTriggerExit(other); }
  virtual void OnCollisionEnter(const Collision&) {}
  // After a scene has been loaded and its objects have woken (before they start), for every
  // enabled behaviour on an active object, those that survive loads included.
  virtual void OnSceneLoaded(const std::string& /*sceneName*/, int /*buildIndex*/) {}

  // Scheduled calls of a reflected method of this component by name, in game time.
  void Invoke(const std::string& method, float seconds);
  void InvokeRepeating(const std::string& method, float first, float every);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;

  // Runs the routine at once up to its first wait; it then resumes with the world's routines.
  void StartRoutine(Routine routine);

 private:
  friend class World;
  friend class SceneObject;
  bool enabled = true;
  bool live = false;
  bool started = false;
  bool awoken = false;
  bool dying = false;
};

}  // namespace sg
