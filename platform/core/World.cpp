/*
 * Drives the running world frame by frame and manages the life of its objects. Objects come in
 * through creation, cloning or a loaded scene; adoption enters their behaviours in one list per
 * hook, and the steps of a frame walk those lists. The lists hold raw pointers, so requests to
 * destroy something or change scene are recorded and carried out at the end of the frame, when
 * hooks no longer walk them. Removal runs the farewell hooks, clears the lists and frees the
 * memory, in that order.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <fstream>
#include <unordered_set>

#include "platform/core/ContentName.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StrictJson.h"
#include "platform/store/KeyValueStore.h"

namespace sg {

World::World(WorldOptions opts) : random(opts.seed), options(std::move(opts)) {
  log.echo = options.echoLog;
  store = options.storePath.empty() ? KeyValueStore::OpenInMemory() : KeyValueStore::OpenForPlay(options.storePath);
  if (!store->Notice().empty()) log.Error("{}", store->Notice());
  // Both store callbacks capture `this`, so the world must stay at one address for as long as the
  // store can call them.
  store->onKeyNotKept = [this](std::string_view key, const std::string& why) {
    log.Error("the store did not keep \"{}\": {}", key, why);
  };
  store->onValueRefused = [this](std::string_view key, float stored, float fallback) {
    log.Warning("the store holds {} under \"{}\", out of its range: {} is used instead", stored, key, fallback);
  };
}

World::~World() {
  // Systems may still be referenced by components being torn down: objects go first.
  objects.clear();
  // Prefab templates are objects too, with components of their own, so they also go before the
  // systems.
  templates.clear();
  systems.clear();
}

void World::Step(float frameTime) {
  // 0. Time.
  time.frameCount++;
  log.frame = time.frameCount;
  time.unscaledDeltaTime = frameTime;
  time.unscaledTime += frameTime;
  // The clamp comes before the scale: a frame of 1 s at time scale 0.5 gives 0.333 * 0.5 = 0.1665
  // s of game time, while unscaled time advances by the full second.
  time.deltaTime = std::min(frameTime, Time::maximumDeltaTime) * time.timeScale;
  time.time += time.deltaTime;

  // 1. Input: this frame's presses, releases and axis values become visible.
  input.BeginFrame(frameTime);
  // 2. Start for every enabled component that has not started.
  StartPending();
  // 3. Physics steps: physics-step hooks, simulation, trigger and collision callbacks.
  RunPhysicsSteps();
  // 4. Per-frame hooks.
  CallHook<&Behaviour::Update>(updateList);
  // 5. Scheduled calls, then routines (game-time waits stand still at time scale 0).
  bool gameTimeRuns = time.timeScale > 0.0f;
  if (gameTimeRuns) invokes.RunDue(time.time, log);
  // Called even at time scale 0, so that routines waiting for something other than game time still
  // go on.
  routines.RunDue(gameTimeRuns);
  // 6. Animation writes bone poses.
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->Animate(time.deltaTime);
  // 7. Late hooks.
  CallHook<&Behaviour::LateUpdate>(lateList);
  // 8. The immediate GUI pass (the desktop build draws before it).
  CallHook<&Behaviour::OnGUI>(guiList);
  // Runs before EndOfFrame, so objects marked for destruction during this frame still exist here.
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->EndFrame();
  // 9. End of frame: destroy what was marked, then a pending scene load.
  EndOfFrame();
}

void World::StartPending() {
  // Start may create components that start in this same pass.
  for (size_t i = 0; i < toStart.size(); ++i) {
    // A copy of the pointer, because Start may grow `toStart` and move its storage.
    Behaviour* b = toStart[i];
    if (b && b->live && !b->started) {
      // Set before the call, so Start is not called a second time if this pass is entered again
      // from inside it.
      b->started = true;
      b->Start();
    }
  }
  // Behaviours that are not live stay listed and start in the first pass that finds them live.
  // Erasing waits until here because the loop above goes by index.
  std::erase_if(toStart, [](Behaviour* b) { return !b || b->started; });
}

// Turns variable frame time into whole fixed steps and carries the rest over. With a step of 0.02,
// a frame of 0.05 makes two steps and leaves 0.01; the next frame of 0.05 then has 0.06 and makes
// three.
void World::RunPhysicsSteps() {
  time.fixedAccumulator += time.deltaTime;
  // The small tolerance lets a sum that rounding left just short of a step still count: 0.01999995
  // runs a step of 0.02. The loop ends because Time refuses a fixed step of zero or less.
  while (time.fixedAccumulator + 1e-7 >= time.fixedDeltaTime) {
    time.fixedAccumulator -= time.fixedDeltaTime;
    time.fixedTime += time.fixedDeltaTime;
    // While this is set, Time reports the fixed clock and the fixed step, so FixedUpdate and code
    // shared with Update can both ask for DeltaTime().
    time.inFixedStep = true;
    CallHook<&Behaviour::FixedUpdate>(fixedList);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Simulate(time.fixedDeltaTime);
    time.inFixedStep = false;
  }
  // A step granted by the tolerance leaves a tiny negative rest, which is dropped here.
  if (time.fixedAccumulator < 0) time.fixedAccumulator = 0;
}

// Runs one hook over its list. The list may grow during the pass but must not shrink, since
// `count` is fixed at the start; that is why Unlist belongs to the destruction at the end of the
// frame.
template <auto Hook>
void World::CallHook(std::vector<Behaviour*>& list) {
  // Components added during the pass wait for their Start; the list may grow meanwhile.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    // Checked at the moment of the call, so a behaviour switched off by an earlier one in the same
    // pass is skipped.
    if (b->live && b->started) (b->*Hook)();
  }
}

// --- Objects -------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  // The object lives on the heap, so this reference stays valid when `objects` grows.
  SceneObject& o = *objects.back();
  o.adopted = true;
  // With `false` the local pose is kept, so the new object sits exactly at its parent's pose.
  if (parent) o.transform->SetParent(parent, false);
  return o;
}

// Takes over a loaded or cloned tree and wakes it. The roots are collected first because the loop
// moves the pointers out of `tree`.
void World::Adopt(LoadedTree tree) {
  std::vector<SceneObject*> roots = tree.Roots();
  for (auto& o : tree.objects) {
    // The whole tree is flagged and owned by the world before the first component wakes, so an
    // early hook can already find later objects.
    o->adopted = true;
    objects.push_back(std::move(o));
  }
  // Components wake depth first, parents before children; the list is taken first because
  // waking components may create more.
  for (SceneObject* root : roots) {
    std::vector<Component*> list;
    root->transform->ForEachDepthFirst([&](Transform& t) {
      for (auto& comp : t.Owner().components) list.push_back(comp.get());
    });
    // Each component gets Awake and then OnEnable before the next one is touched, so an OnEnable
    // can run before the Awake of a component further down.
    for (Component* c : list) AdoptComponent(*c);
  }
}

// Must run once per component: the lists are not checked for duplicates, and a second entry would
// call its hooks twice a frame.
void World::AdoptComponent(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  uint32_t hooks = c.Type().hooks;
  if (hooks & HookUpdate) updateList.push_back(b);
  if (hooks & HookFixedUpdate) fixedList.push_back(b);
  if (hooks & HookLateUpdate) lateList.push_back(b);
  if (hooks & HookOnGUI) guiList.push_back(b);
  if (hooks & HookSceneLoaded) sceneLoadedList.push_back(b);
  toStart.push_back(b);
  // On an inactive object the behaviour is listed but not woken; ActiveChanged does that later. On
  // an active object a disabled behaviour still gets Awake, but not OnEnable.
  if (c.Owner().ActiveInHierarchy()) {
    Wake(*b);
    SetLive(*b, b->enabled);
  }
}

void World::Wake(Behaviour& b) {
  if (b.awoken) return;
  b.awoken = true;
  b.Awake();
}

void World::SetLive(Behaviour& b, bool value) {
  if (b.live == value) return;
  // The flag changes before the hook runs, so a hook that leads back here with the same value
  // returns at once instead of recursing.
  b.live = value;
  if (value)
    b.OnEnable();
  else
    b.OnDisable();
}

void World::EnabledChanged(Behaviour& b) {
  SceneObject& o = b.Owner();
  // Templates and staged trees are not adopted, so changing `enabled` there calls no hooks; Adopt
  // reads the flag when the tree joins the world.
  if (!o.adopted || o.dying || !o.ActiveInHierarchy()) return;
  Wake(b);
  SetLive(b, b.enabled);
}

void World::ActiveChanged(SceneObject& o) {
  if (o.dying) return;
  bool active = o.ActiveInHierarchy();
  // Components may be added by the hooks below; index over the current ones.
  for (size_t i = 0; i < o.components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(o.components[i].get());
    if (!b) continue;
    if (active) Wake(*b);
    // `enabled` itself is left alone, so reactivating the object brings back just those behaviours
    // that were enabled.
    SetLive(*b, active && b->enabled);
  }
}

void World::Destroy(Object* target, float delay) {
  if (!target) return;
  if (delay > 0.0f) {
    // The delay counts in game time and so stands still at time scale 0. The Ref lets the entry
    // lapse if the target is gone before then.
    delayed.push_back({Ref<Object>(target), time.time + delay});
    return;
  }
  if (dynamic_cast<Transform*>(target)) {
    log.Error("a transform cannot be destroyed; destroy its object");
    return;
  }
  marked.push_back(Ref<Object>(target));
}

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
  LoadedTree tree = SceneLoader::Clone(*this, original);
  // Parents come before children, so the first object is the root. The pointer outlives the move
  // of `tree` because only ownership changes hands.
  SceneObject* root = tree.objects.front().get();
  // Placed before Adopt, so that Awake and OnEnable already see the final parent and the active
  // state that follows from it.
  if (parent) root->transform->SetParent(parent, false);
  Adopt(std::move(tree));
  return root;
}

SceneObject* World::Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation) {
  LoadedTree tree = SceneLoader::Clone(*this, original);
  SceneObject* root = tree.objects.front().get();
  // The pose is set before Adopt for the same reason: the first hooks read the requested position,
  // not the original's.
  root->transform->SetPosition(position);
  root->transform->SetRotation(rotation);
  Adopt(std::move(tree));
  return root;
}

const SceneObject* World::LoadPrefab(const std::string& nameOrPath, std::string* error) {
  auto fail = [&](const std::string& why) -> const SceneObject* {
    if (error)
      *error = why;
    else
      log.Error("{}", why);
    return nullptr;
  };
  std::filesystem::path file = nameOrPath;
  std::string e;
  if (file.extension() != ".json") file = ContentFile(options.contentRoot, "prefabs/" + nameOrPath + ".json", &e);
  if (file.empty()) return fail(e);
  // Normalised so that different spellings of one path, such as "a/../b.json" and "b.json", share
  // a cache entry and are recognised in the cycle check.
  std::string key = file.lexically_normal().string();
  if (auto it = prefabCache.find(key); it != prefabCache.end()) return it->second;
  LoadedTree tree;
  bool loaded = false;
  // A prefab is cached only once loaded, so one inside itself would otherwise load forever.
  constexpr size_t maxPrefabNesting = 8;
  bool cycle = std::find(prefabsLoading.begin(), prefabsLoading.end(), key) != prefabsLoading.end();
  if (cycle || prefabsLoading.size() >= maxPrefabNesting) {
    std::string chain;
    // `prefabsLoading` holds the files still being loaded, outermost first. If hero holds sword
    // and sword holds hero again, the message ends in "(hero > sword > hero)".
    for (const std::string& k : prefabsLoading) chain += std::filesystem::path(k).stem().string() + " > ";
    e = cycle ? fmt::format("{}: the prefab contains itself ({}{})", file.string(), chain, file.stem().string())
              : fmt::format("{}: prefabs nest more than {} files deep ({}{})", file.string(), maxPrefabNesting, chain,
                            file.stem().string());
  } else {
    prefabsLoading.push_back(key);
    loaded = SceneLoader::LoadPrefab(*this, file, tree, &e);
    prefabsLoading.pop_back();
  }
  if (!loaded) return fail(e);
  SceneObject* root = tree.objects.front().get();
  // Templates are owned apart from `objects` and never adopted here, so lookups do not find them
  // and their hooks do not run. The cache holds plain pointers into this list.
  for (auto& o : tree.objects) templates.push_back(std::move(o));
  prefabCache[key] = root;
  return root;
}

// The flag goes on the root because ReplaceScene looks at roots only; the whole tree around the
// object is kept with it.
void World::DontDestroyOnLoad(SceneObject& object) { object.transform->Root().Owner().keepOnLoad = true; }

SceneObject* World::Find(const std::string& name) const {
  for (auto& o : objects)
    if (o->name == name && o->ActiveInHierarchy() && !o->dying) return o.get();
  return nullptr;
}

// Unlike Find, this also returns inactive objects. "Hero/root/head" splits into the root name
// "Hero" and the rest "root/head"; if one root of that name lacks the rest, the next is tried.
SceneObject* World::FindByPath(const std::string& path) const {
  size_t slash = path.find('/');
  std::string rootName = path.substr(0, slash);
  for (auto& o : objects) {
    if (o->transform->Parent() || o->name != rootName || o->dying) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform->Find(std::string_view(path).substr(slash + 1))) return &t->Owner();
  }
  return nullptr;
}

SceneObject* World::FindWithTag(const std::string& tag) const {
  for (auto& o : objects)
    if (o->tag == tag && o->ActiveInHierarchy() && !o->dying) return o.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects)
    if (o->tag == tag && o->ActiveInHierarchy() && !o->dying) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> World::Roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects)
    if (!o->transform->Parent()) out.push_back(o.get());
  return out;
}

// --- End of frame ----------------------------------------------------------------------------

void World::EndOfFrame() {
  for (auto& d : delayed)
    if (d.target && d.due <= time.time + Time::epsilon) {
      marked.push_back(d.target);
      // An empty target tells the erase below to drop the entry, just like one whose object has
      // already gone.
      d.target = nullptr;
    }
  std::erase_if(delayed, [](const DelayedDestroy& d) { return !d.target; });
  DestroyMarked();

  if (sceneLoadPending) {
    // Cleared before loading, so a LoadScene call made by a hook during the load survives and is
    // served at the end of the next frame.
    sceneLoadPending = false;
    std::string error;
    // A copy, since hooks run by the load may call LoadScene and overwrite `pendingScene`.
    std::string name = pendingBuildIndex >= 0 ? "" : pendingScene;
    if (pendingBuildIndex >= 0) {
      auto scenes = BuildScenes(&error);
      if (pendingBuildIndex < static_cast<int>(scenes.size()))
        name = scenes[static_cast<size_t>(pendingBuildIndex)];
      else
        error = fmt::format("no scene with build index {}", pendingBuildIndex);
    }
    if (name.empty() || !LoadSceneNow(name, &error)) log.Error("scene load failed: {}", error);
  }
}

void World::MarkDying(SceneObject& object) {
  object.transform->ForEachDepthFirst([](Transform& t) { t.Owner().dying = true; });
}

void World::DestroyMarked() {
  // Destroy hooks may mark more; go on until nothing is left.
  while (!marked.empty()) {
    std::vector<Ref<Object>> batch;
    // Hooks below add to the emptied `marked`, not to the batch being walked; the outer loop picks
    // those up in another round.
    batch.swap(marked);
    std::vector<SceneObject*> dyingRoots;
    std::vector<Component*> dyingComponents;
    for (auto& r : batch) {
      // Null when the target has gone since it was marked; both casts then give null and the entry
      // is skipped.
      Object* o = r.Get();
      if (auto* so = dynamic_cast<SceneObject*>(o)) {
        if (!so->dying) {
          MarkDying(*so);
          dyingRoots.push_back(so);
        }
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (!c->Owner().dying && std::find(dyingComponents.begin(), dyingComponents.end(), c) == dyingComponents.end())
          dyingComponents.push_back(c);
      }
    }

    // Hooks first, while everything still exists.
    std::vector<Behaviour*> dyingBehaviours;
    auto farewell = [&](Component& c) {
      if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->dying = true;
        // OnDisable comes before OnDestroy, and only for a behaviour that was live. One that never
        // woke gets neither.
        SetLive(*b, false);
        if (b->awoken) b->OnDestroy();
        dyingBehaviours.push_back(b);
      }
    };
    for (SceneObject* root : dyingRoots)
      root->transform->ForEachDepthFirst([&](Transform& t) {
        for (auto& c : t.Owner().components) farewell(*c);
      });
    for (Component* c : dyingComponents) farewell(*c);
    // The hook lists must let go before the components are freed below, or the next frame would
    // call through dangling pointers.
    Unlist(dyingBehaviours);

    for (Component* c : dyingComponents) {
      auto& list = c->Owner().components;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (SceneObject* root : dyingRoots) {
      // A surviving parent would otherwise keep a pointer to a freed child. Objects further down
      // need no unlinking, as their parents go too.
      if (Transform* p = root->transform->Parent()) std::erase(p->children, root->transform);
      root->transform->parent = nullptr;
    }
    // The world owns objects in one flat list, so children are freed here through the flag
    // MarkDying set on them, not by their parent.
    std::erase_if(objects, [](const std::unique_ptr<SceneObject>& o) { return o->dying; });
  }
}

void World::Unlist(const std::vector<Behaviour*>& dying) {
  if (dying.empty()) return;
  // A set, so each list is filtered in a single pass however many behaviours die; those that
  // remain keep their calling order.
  std::unordered_set<Behaviour*> set(dying.begin(), dying.end());
  for (auto* list : {&toStart, &updateList, &fixedList, &lateList, &guiList, &sceneLoadedList})
    std::erase_if(*list, [&](Behaviour* b) { return set.count(b) > 0; });
}

// --- Scenes ----------------------------------------------------------------------------------

std::vector<std::string> World::BuildScenes(std::string* error) const {
  std::vector<std::string> scenes;
  std::ifstream in(options.contentRoot / "build.json");
  if (!in) {
    if (error) *error = (options.contentRoot / "build.json").string() + ": cannot be read";
    return scenes;
  }
  nlohmann::json j;
  JsonFault fault;
  if (!ParseStrictJson(in, j, &fault)) {
    if (error)
      *error = (options.contentRoot / "build.json").string() + ": " + (fault.path.empty() ? "" : fault.path + ": ") +
               fault.what;
    return scenes;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    if (error) *error = (options.contentRoot / "build.json").string() + ": expected {\"scenes\": [names]}";
    return scenes;
  }
  // The position in the list is the build index, so one bad entry voids the whole list rather than
  // shifting the others. A fault in the second entry is reported at /scenes/1.
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const nlohmann::json& s = j["scenes"][i];
    std::string why;
    if (!s.is_string())
      why = "expected the name of a scene";
    else if (std::find(scenes.begin(), scenes.end(), s.get<std::string>()) != scenes.end())
      why = "the scene " + QuotedName(s.get<std::string>()) + " is listed twice";
    else
      ContentFile(options.contentRoot, "scenes/" + s.get<std::string>() + ".json", &why);
    if (!why.empty()) {
      if (error) *error = fmt::format("{}: /scenes/{}: {}", (options.contentRoot / "build.json").string(), i, why);
      return {};
    }
    scenes.push_back(s.get<std::string>());
  }
  return scenes;
}

std::filesystem::path World::ScenePath(const std::string& nameOrPath, int* buildIndex, std::string* error) const {
  *buildIndex = -1;
  std::filesystem::path p = nameOrPath;
  // A path to a file is taken as it is, without reading build.json, and has build index -1.
  if (p.extension() == ".json") return p;
  std::string e;
  auto scenes = BuildScenes(&e);
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] == nameOrPath) {
      *buildIndex = static_cast<int>(i);
      return options.contentRoot / "scenes" / (nameOrPath + ".json");
    }
  // A fault in build.json itself takes precedence, since it explains why the name was not found.
  if (error) *error = e.empty() ? fmt::format("no scene named \"{}\" in build.json", nameOrPath) : e;
  return {};
}

bool World::LoadSceneNow(const std::string& nameOrPath, std::string* error) {
  int buildIndex = -1;
  std::filesystem::path file = ScenePath(nameOrPath, &buildIndex, error);
  if (file.empty()) return false;
  LoadedTree tree;
  // The new tree is complete before anything is replaced, so a faulty file leaves the current
  // scene running.
  if (!SceneLoader::LoadScene(*this, file, tree, error)) return false;
  // A scene loaded by path is named after its file: "levels/arena.json" becomes "arena".
  std::string name = buildIndex >= 0 ? nameOrPath : file.stem().string();
  ReplaceScene(std::move(tree), name, buildIndex);
  return true;
}

// Not to be called from inside a hook pass, because DestroyMarked shrinks the lists that CallHook
// walks.
void World::ReplaceScene(LoadedTree tree, const std::string& name, int buildIndex) {
  for (auto& o : objects)
    if (!o->transform->Parent() && !o->keepOnLoad) marked.push_back(Ref<Object>(o.get()));
  // The old scene goes before the new one is adopted: its farewell hooks still see the old scene
  // name, and waking components cannot find its objects.
  DestroyMarked();
  sceneName = name;
  sceneBuildIndex = buildIndex;
  Adopt(std::move(tree));
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnSceneLoaded();
  // Handlers may add components (which wait for the next load) or destroy some (at frame end).
  size_t count = sceneLoadedList.size();
  // Handlers of objects kept from the old scene are called too. `started` is not checked, so new
  // components get this call before their Start.
  for (size_t i = 0; i < count; ++i)
    if (Behaviour* b = sceneLoadedList[i]; b->live) b->OnSceneLoaded(sceneName, sceneBuildIndex);
}

// Only records the request, so the last call in a frame wins. The index of -1 makes EndOfFrame go
// by name.
void World::LoadScene(const std::string& name) {
  sceneLoadPending = true;
  pendingScene = name;
  pendingBuildIndex = -1;
}

void World::LoadScene(int buildIndex) {
  sceneLoadPending = true;
  pendingBuildIndex = buildIndex;
}

}  // namespace sg
