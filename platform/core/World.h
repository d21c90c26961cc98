#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace sg {

class KeyValueStore;
class World;
struct LoadedTree;

// An engine service that takes part in the frame (physics, animation, navigation, audio...).
// Created on first use by World::System<T>(); each phase runs the systems in creation order.
class WorldSystem {
 public:
  explicit WorldSystem(World& world) : world(world) {}
  virtual ~WorldSystem() = default;
  virtual void Simulate(float /*fixedStep*/) {}  // after the physics-step hooks of one fixed step
  virtual void Animate(float /*deltaTime*/) {}   // after the per-frame hooks and scheduled work
  virtual void EndFrame() {}                     // after the late and GUI passes, before destroys
  virtual void OnSceneLoaded() {}                // after a scene's objects have woken

 protected:
  World& world;
};

struct WorldOptions {
  std::filesystem::path contentRoot;  // holds build.json, scenes/, prefabs/, clips/, sounds/
  std::filesystem::path storePath;    // empty: an in-memory store
  uint64_t seed = 1;
  bool echoLog = false;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // One frame, in this order. frameTime is the real time since the last frame.
  void Step(float frameTime);

  Time time;
  Log log;
  Random random;
  Input input;
  KeyValueStore& Store() { return *store; }
  const std::filesystem::path& ContentRoot() const { return options.contentRoot; }

  // Objects.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Marks an object (with everything below it) or a component; it goes at the end of the frame,
  // or once `delay` seconds of game time have passed.
  void Destroy(Object* target, float delay = 0.0f);
  // A deep copy whose references into the original point into the copy.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation);
  // A prefab from content/prefabs/NAME.json (or a path), parsed once and kept as a template.
  // A prefab that contains itself, or prefabs nested more than 8 files deep, is an error.
  const SceneObject* LoadPrefab(const std::string& nameOrPath, std::string* error = nullptr);
  void DontDestroyOnLoad(SceneObject& object);

  SceneObject* Find(const std::string& name) const;        // active objects only, like a designer expects
  SceneObject* FindByPath(const std::string& path) const;  // "Hero/root/head", inactive too
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  std::vector<SceneObject*> Roots() const;  // root objects in creation order
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects; }

  // Scenes: by name from content/build.json or by a file path. The deferred forms take effect
  // at the end of the frame; LoadSceneNow replaces the scene at once and reports errors.
  bool LoadSceneNow(const std::string& nameOrPath, std::string* error);
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  const std::string& SceneName() const { return sceneName; }
  int SceneBuildIndex() const { return sceneBuildIndex; }
  std::vector<std::string> BuildScenes(std::string* error = nullptr) const;
  void Quit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }

  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;

  InvokeScheduler& Invokes() { return invokes; }
  RoutineRunner& Routines() { return routines; }

 private:
  friend class SceneObject;
  friend class Behaviour;
  friend class SceneLoader;

  void StartPending();
  void RunPhysicsSteps();
  template <auto Hook>
  void CallHook(std::vector<Behaviour*>& list);
  void EndOfFrame();
  void DestroyMarked();

  // Component life: woken once it is in an active hierarchy of the running world.
  // Makes staged objects part of the running world and wakes their components.
  void Adopt(LoadedTree tree);
  void AdoptComponent(Component& c);
  void ActiveChanged(SceneObject& object);
  void EnabledChanged(Behaviour& b);
  void SetLive(Behaviour& b, bool value);
  void Wake(Behaviour& b);
  void MarkDying(SceneObject& object);
  void Unlist(const std::vector<Behaviour*>& dying);
  void ReplaceScene(LoadedTree tree, const std::string& name, int buildIndex);
  std::filesystem::path ScenePath(const std::string& nameOrPath, int* buildIndex, std::string* error) const;

  WorldOptions options;
  std::unique_ptr<KeyValueStore> store;
  InvokeScheduler invokes;
  RoutineRunner routines{time};

  std::vector<std::unique_ptr<SceneObject>> objects;    // creation order; hierarchy via transforms
  std::vector<std::unique_ptr<SceneObject>> templates;  // prefab templates, never woken
  std::unordered_map<std::string, SceneObject*> prefabCache;
  std::vector<std::string> prefabsLoading;  // outermost first, while prefab files load
  std::vector<Behaviour*> toStart, updateList, fixedList, lateList, guiList, sceneLoadedList;
  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  std::vector<DelayedDestroy> delayed;
  std::vector<Ref<Object>> marked;

  std::vector<std::unique_ptr<WorldSystem>> systems;
  std::unordered_map<std::type_index, WorldSystem*> systemsByType;

  std::string sceneName;
  int sceneBuildIndex = -1;
  std::string pendingScene;
  int pendingBuildIndex = -1;
  bool sceneLoadPending = false;
  bool quitRequested = false;
};

template <class T>
T& World::System() {
  auto it = systemsByType.find(typeid(T));
  if (it != systemsByType.end()) return static_cast<T&>(*it->second);
  auto system = std::make_unique<T>(*this);
  T& ref = *system;
  systemsByType[typeid(T)] = system.get();
  systems.push_back(std::move(system));
  return ref;
}

template <class T>
T* World::FindSystem() const {
  auto it = systemsByType.find(typeid(T));
  return it == systemsByType.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T* World::FindObjectOfType() const {
  for (auto& o : objects)
    if (o->ActiveInHierarchy() && !o->IsBeingDestroyed())
      if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> out;
  for (auto& o : objects)
    if (o->ActiveInHierarchy() && !o->IsBeingDestroyed())
      for (T* t : o->GetComponents<T>()) out.push_back(t);
  return out;
}

}  // namespace sg
