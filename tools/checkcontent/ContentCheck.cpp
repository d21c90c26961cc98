/*
 * Loads a content folder as the game would and gathers what is wrong with it into one list of
 * faults. CheckContent opens each listed scene that has a file in a World of its own and hands it
 * to SceneCheck, which first ties objects to their place in the JSON and then checks names, levels
 * and drawn surfaces. A level's content is switched on while it is examined and off again after,
 * so levels do not disturb one another. Prefabs and routes follow once the scenes are done.
 */
#include "tools/checkcontent/ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "ai/core/SetPatrolPoints.h"
#include "game/level/Checkpoint.h"
#include "game/level/TimerPipe.h"
#include "game/level/levelmanager.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/waypoints/Waypoint.h"
#include "tools/checkcontent/CoverageCheck.h"
#include "tools/checkcontent/RouteCheck.h"

namespace sg::check {

namespace {

using nlohmann::json;

constexpr int holdLayer = 9;
constexpr int waterLayer = 4;
constexpr const char* holdNames[] = {"climbObject", "climbObjectTop", "climbObjectOh", "climbObjectTopOh",
                                     "climbWall",   "climbArea",      "climbLedge"};
constexpr char waterName[] = "WaterTrigger";
constexpr char starName[] = "HVEZDA";
constexpr char endName[] = "EndGameTRigger";
// These need a trigger collider but no particular layer. Water is kept apart because its layer is
// checked too.
constexpr const char* volumeNames[] = {starName, "JUMP DOWN TRIGGER", "DEAD TRIGGER", endName};

constexpr size_t spawnPoints = 4;
constexpr size_t skies = 4;
constexpr size_t levels = 12;
constexpr size_t maxStars = 3;  // the level-complete panel has three icons

// Probes for "inside a solid": the hero's body where it stands, a star's core.
constexpr float standHeight = 1.0f;
constexpr float bodyRadius = 0.3f;
constexpr float starRadius = 0.15f;
constexpr float meshReach = 1.0f;  // how far off the navigation mesh an agent may stand

// Compares by content, since a std::string is matched with C strings, and takes any list that
// std::begin accepts.
bool Is(const std::string& name, const auto& list) {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which the bytes
  // of non-ASCII names can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool HasTrigger(const SceneObject& o) {
  for (Collider* c : o.GetComponents<Collider>())
    if (c->IsTrigger()) return true;
  return false;
}

// An object counts as below itself. A null root matches nothing, and the answer is then false.
bool Below(const SceneObject& o, const SceneObject* root) {
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
    if (&t->Owner() == root) return true;
  return false;
}

// Visits a parent before its children and leaves out the root itself. Inactive objects are not
// filtered out, so a level can be searched before it is switched on.
void Descendants(SceneObject& root, const std::function<void(SceneObject&)>& visit) {
  for (Transform* c : root.GetTransform().Children()) {
    visit(c->Owner());
    Descendants(c->Owner(), visit);
  }
}

// Checks one loaded scene. It keeps references to the world and to the caller's fault list, so
// both must outlive it.
class SceneCheck {
 public:
  SceneCheck(World& world, std::string file, std::vector<Fault>& faults)
      : world(world), file(std::move(file)), faults(faults) {}

  void Run(const json& doc) {
    const json& objects = doc["objects"];
    // Roots and JSON objects are paired by index, which relies on both having the same order. The
    // paths must be filled in before any check runs, because Add looks them up.
    std::vector<SceneObject*> roots = world.Roots();
    for (size_t i = 0; i < objects.size() && i < roots.size(); ++i)
      MapPaths(objects[i], "/objects/" + std::to_string(i), *roots[i]);
    for (auto& o : world.Objects()) Names(*o);
    // Checking a game scene switches its levels on, which may create objects: collect first.
    std::vector<levelmanager*> managers;
    for (auto& o : world.Objects())
      if (auto* manager = o->GetComponent<levelmanager>()) managers.push_back(manager);
    for (levelmanager* manager : managers) GameScene(*manager);
    // The levels are switched off again by now, so this pass covers the scene with its levels
    // closed.
    Covered(nullptr);
  }

 private:
  void Add(const SceneObject* o, std::string what) { faults.push_back({file, o ? PathOf(*o) : "", std::move(what)}); }

  // Objects of the file by their JSON pointer; those a prefab brought by the instance's pointer
  // and their names below it.
  void MapPaths(const json& o, const std::string& path, SceneObject& object) {
    paths[&object] = path;
    // A prefab's own children come first and the file's are added after them. If the prefab has 2
    // children, "/children/0" of the instance is the object's third child.
    size_t fromPrefab = 0;
    if (o.contains("prefab"))
      if (const SceneObject* prefab = world.LoadPrefab(o["prefab"].get<std::string>()))
        fromPrefab = prefab->GetTransform().Children().size();
    if (!o.contains("children")) return;
    const auto& children = object.GetTransform().Children();
    for (size_t i = 0; i < o["children"].size() && fromPrefab + i < children.size(); ++i)
      MapPaths(o["children"][i], path + "/children/" + std::to_string(i), children[fromPrefab + i]->Owner());
  }

  // Climbs to the nearest object that has a pointer and collects names on the way. A Hand under an
  // Arm from a prefab at "/objects/3" gives "/objects/3 (Arm/Hand)".
  std::string PathOf(const SceneObject& o) const {
    std::string below;
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
      auto it = paths.find(&t->Owner());
      if (it != paths.end()) return below.empty() ? it->second : it->second + " (" + below + ")";
      below = below.empty() ? t->Owner().name : t->Owner().name + "/" + below;
    }
    // No object up to the root came from the file, as with one created after loading, so the names
    // alone have to do.
    return "(" + below + ")";
  }

  // The names the game code looks for, with the layers and colliders they need.
  void Names(const SceneObject& o) {
    const std::string& name = o.name;
    if (Is(name, holdNames) && o.Layer() != holdLayer)
      Add(&o, "the climbing hold \"" + name + "\" is on layer " + std::to_string(o.Layer()) +
                  ", holds are found on layer " + std::to_string(holdLayer));
    if (name == waterName) {
      if (o.Layer() != waterLayer)
        Add(&o, "\"WaterTrigger\" is on layer " + std::to_string(o.Layer()) + ", water is found on layer " +
                    std::to_string(waterLayer));
      if (!HasTrigger(o)) Add(&o, "\"WaterTrigger\" has no trigger collider");
    }
    if (Is(name, volumeNames) && !HasTrigger(o)) Add(&o, "the volume \"" + name + "\" has no trigger collider");
    // Catches a name that differs from a fixed one in case alone, such as "climbwall". The fixed
    // names stay distinct in lower case, so an object gets at most one such fault.
    auto nearMiss = [&](const char* fixed) {
      if (name != fixed && Lower(name) == Lower(fixed))
        Add(&o, "\"" + name + "\" is not \"" + fixed + "\": the game matches names exactly");
    };
    for (const char* n : holdNames) nearMiss(n);
    for (const char* n : volumeNames) nearMiss(n);
    nearMiss(waterName);
  }

  void GameScene(levelmanager& manager) {
    const SceneObject* at = &manager.Owner();
    if (!manager.hrac) Add(at, "levelmanager has no hero (hrac)");
    if (!manager.zacatek) Add(at, "levelmanager has no start banner (zacatek)");
    // Size includes the empty slots. With 4 wanted and 4 slots of which one is null, the size is
    // right but the fault still says "it has 3 and 1 empty".
    auto count = [&](size_t size, size_t nulls, size_t wanted, const std::string& what) {
      if (size != wanted || nulls)
        Add(at, "levelmanager needs " + std::to_string(wanted) + " " + what + ", it has " +
                    std::to_string(size - nulls) + (nulls ? " and " + std::to_string(nulls) + " empty" : ""));
    };
    count(manager.spawnpointy.size(), std::count(manager.spawnpointy.begin(), manager.spawnpointy.end(), nullptr),
          spawnPoints, "spawn points (spawnpointy)");
    count(manager.materialy.size(), std::count(manager.materialy.begin(), manager.materialy.end(), nullptr), skies,
          "skies (materialy)");
    count(manager.levely.size(), std::count(manager.levely.begin(), manager.levely.end(), nullptr), levels,
          "content groups (levely)");
    // Slot 0 holds level 1. Null slots are passed over here, since the count above has already
    // reported them.
    for (size_t i = 0; i < manager.levely.size(); ++i)
      if (manager.levely[i]) Level(manager, static_cast<int>(i) + 1, *manager.levely[i]);
  }

  // One level with its content switched on, as the level start does, and off again after.
  void Level(levelmanager& manager, int number, SceneObject& group) {
    std::string level = "level " + std::to_string(number);
    std::vector<SceneObject*> stars, ends;
    Descendants(group, [&](SceneObject& o) {
      if (o.name == starName) stars.push_back(&o);
      if (o.name == endName) ends.push_back(&o);
    });
    if (stars.size() > maxStars)
      Add(&group, level + " holds " + std::to_string(stars.size()) + " stars, the level-complete panel shows " +
                      std::to_string(maxStars));
    if (ends.empty()) Add(&group, level + " has no end volume (\"EndGameTRigger\")");

    std::vector<SceneObject*> switched;
    // The colliders have to be active for the overlap tests below to find them. Just the children
    // that were off are noted, so those already on are left on afterwards.
    for (Transform* c : group.GetTransform().Children())
      if (!c->Owner().ActiveSelf()) {
        c->Owner().SetActive(true);
        switched.push_back(&c->Owner());
      }
    const SceneObject* hero = manager.hrac.Get();
    for (Ref<Transform>& spawn : manager.spawnpointy)
      if (spawn)
        Solid(spawn->Owner(), spawn->Position() + Vector3{0, standHeight, 0}, bodyRadius, hero,
              "the spawn point stands inside a solid in " + level);
    for (SceneObject* star : stars)
      Solid(*star, star->GetTransform().Position(), starRadius, hero, "the star lies inside a solid");
    for (SceneObject* end : ends) {
      // The trigger may sit away from its object's origin, so the centre of its bounds is
      // preferred. With several triggers the last one decides.
      Vector3 middle = end->GetTransform().Position();
      for (Collider* c : end->GetComponents<Collider>())
        if (c->IsTrigger()) middle = c->WorldBounds().center;
      Solid(*end, middle, bodyRadius, hero, "the end volume's middle lies inside a solid");
    }
    Chains(group, level);
    Agents(group, level);
    Covered(&group);
    // Must come after all checks of this level: left on, its solids would be found by the next
    // level's overlap tests.
    for (SceneObject* o : switched) o->SetActive(false);
  }

  // What the player meets is drawn: the scene's own boxes, then each level's as it switches on.
  void Covered(const SceneObject* root) {
    CheckCoverage(world, root, [&](const SceneObject& o, const std::string& what) { Add(&o, what); });
  }

  // Reports the first solid that overlaps the sphere and stops, so a point gets one fault however
  // many solids it touches. Triggers, the object's own colliders and those of the hero are
  // ignored; the hero may well be standing on the spot that is tested.
  void Solid(const SceneObject& o, const Vector3& at, float radius, const SceneObject* hero, const std::string& what) {
    for (Collider* c : world.System<PhysicsWorld>().OverlapSphere(at, radius))
      if (!c->IsTrigger() && !Below(c->Owner(), &o) && !(hero && Below(c->Owner(), hero))) {
        Add(&o, what + " (" + PathOf(c->Owner()) + ")");
        return;
      }
  }

  void Chains(SceneObject& group, const std::string& level) {
    std::set<const Checkpoint*> circled;  // a circle is told once, by the first of it met
    Descendants(group, [&](SceneObject& o) {
      for (Checkpoint* first : o.GetComponents<Checkpoint>()) {
        // Comes before the skip below, so a checkpoint in a circle still has its marker checked.
        if (!first->m_Waypoint) Add(&o, "the checkpoint has no marker (m_Waypoint)");
        if (circled.contains(first)) continue;
        std::set<const Checkpoint*> seen{first};
        // Follows the chain from this checkpoint until it ends, leaves the level or comes back to
        // one already seen. For A to B to A, the walk from A meets A again, reports the circle on
        // A and puts both in circled, so B is not walked.
        for (Checkpoint* next = first->m_NextCheckpoint.Get(); next; next = next->m_NextCheckpoint.Get()) {
          if (!Below(next->Owner(), &group)) {
            Add(&o, "the checkpoint hands on to one outside " + level + " (" + PathOf(next->Owner()) + ")");
            break;
          }
          if (!seen.insert(next).second) {
            circled.insert(seen.begin(), seen.end());
            Add(&o, "the checkpoint chain runs in a circle");
            break;
          }
        }
      }
      if (auto* pipe = o.GetComponent<TimerPipe>(); pipe && !pipe->m_Waypoint)
        Add(&o, "the countdown has no marker (m_Waypoint)");
    });
  }

  // Enemies stand on the navigation mesh, and so does each point of their patrol routes, each
  // reachable from the one before it.
  void Agents(SceneObject& group, const std::string& level) {
    auto* navigation = world.FindSystem<NavigationSystem>();
    const NavMesh* mesh = navigation ? navigation->Mesh() : nullptr;
    auto onMesh = [&](const Vector3& p) {
      NavMeshHit hit;
      return mesh->SamplePosition(p, meshReach, AllAreas, hit);
    };
    Descendants(group, [&](SceneObject& o) {
      if (!o.GetComponent<NavAgent>()) return;
      // onMesh uses the mesh pointer without a test of its own, so this return has to come before
      // its first use.
      if (!mesh) {
        Add(&o, "an enemy of " + level + " but the scene has no navigation mesh");
        return;
      }
      if (!onMesh(o.GetTransform().Position())) Add(&o, "the enemy stands off the navigation mesh");
      auto* patrol = o.GetComponent<SetPatrolPoints>();
      if (!patrol || !patrol->patrolPoints) return;
      // The first leg starts where the enemy stands, and later legs start at the point before.
      Vector3 from = o.GetTransform().Position();
      for (Transform* point : patrol->patrolPoints->Children()) {
        NavMeshPath path;
        if (!onMesh(point->Position()))
          Add(&point->Owner(), "the patrol point lies off the navigation mesh");
        else if (!mesh->CalculatePath(from, point->Position(), AllAreas, path) ||
                 path.status != NavMeshPathStatus::PathComplete)
          Add(&point->Owner(), "the patrol point cannot be walked to from the one before it");
        from = point->Position();
      }
    });
  }

  World& world;
  std::string file;
  std::vector<Fault>& faults;
  std::unordered_map<const SceneObject*, std::string> paths;
};

// A loader's message names the file at fault by its full path: the fault names it once, relative
// to the content folder, as the others do.
Fault LoadFault(const std::filesystem::path& contentRoot, const std::string& file, const std::string& error) {
  const std::string root = contentRoot.string() + "/";
  if (!error.starts_with(root)) return {file, "", error};
  // The search starts after the root, so a ": " inside the folder's own path does not cut the
  // message.
  const size_t end = error.find(": ", root.size());
  if (end == std::string::npos) return {file, "", error};
  return {error.substr(root.size(), end - root.size()), "", error.substr(end + 2)};
}

// Prefabs that only game code loads (the effects) are checked as well as those the scenes name.
void CheckPrefabs(const std::filesystem::path& contentRoot, std::vector<Fault>& faults) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields no entries instead of
  // throwing, and then no prefab is checked.
  for (const auto& entry : std::filesystem::directory_iterator(contentRoot / "prefabs", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  // Directory order is unspecified; sorting keeps the fault list the same from run to run.
  std::sort(names.begin(), names.end());
  World world(WorldOptions{contentRoot, {}, 1, false});
  for (const std::string& name : names) {
    std::string error;
    if (!world.LoadPrefab(name, &error)) faults.push_back(LoadFault(contentRoot, "prefabs/" + name + ".json", error));
  }
}

}  // namespace

std::string FaultLine(const Fault& fault) {
  // A fault of a whole file has no path, and its line then goes straight from the file to the
  // text.
  return fault.file + ": " + (fault.path.empty() ? "" : fault.path + ": ") + fault.what;
}

std::vector<Fault> CheckContent(const std::filesystem::path& contentRoot) {
  std::vector<Fault> faults;
  std::string error;
  std::vector<std::string> scenes = World(WorldOptions{contentRoot, {}, 1, false}).BuildScenes(&error);
  // Without a readable list there are no scenes to go through, so this fault is returned alone.
  if (!error.empty()) return {LoadFault(contentRoot, "build.json", error)};
  for (const std::string& name : scenes) {
    std::string file = "scenes/" + name + ".json";
    std::ifstream in(contentRoot / file);
    if (!in) continue;  // listed ahead of its file; the game starts in the first scene that loads
    // A new World for each scene keeps objects of one scene out of the checks of the next.
    World world(WorldOptions{contentRoot, {}, 1, false});
    if (!world.LoadSceneNow(name, &error)) {
      faults.push_back(LoadFault(contentRoot, file, error));
      continue;
    }
    // The file is read again as plain JSON, because the loaded objects do not tell where in the
    // file they stood.
    json doc = json::parse(in, nullptr, false);
    SceneCheck(world, file, faults).Run(doc);
  }
  CheckPrefabs(contentRoot, faults);
  for (Fault& f : CheckRoutes(contentRoot)) faults.push_back(std::move(f));
  return faults;
}

}  // namespace sg::check
