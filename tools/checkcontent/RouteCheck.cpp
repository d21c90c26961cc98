#include "tools/checkcontent/RouteCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

#include "game/level/Prompt.h"
#include "hero/HeroAnim.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/services/Advertisement.h"
#include "platform/store/KeyValueStore.h"
#include "tools/sim/Scenario.h"

namespace sg::check {

namespace {

constexpr int levels = 12;
constexpr float warningReach = 12.0f;  // metres of path from a warning to the death it warns of
constexpr float passesBy = 4.0f;       // a warning this near the path is seen from it
constexpr float bodyMiddle = 0.9f;     // above the hero's feet: what meets a volume

constexpr char deathName[] = "DEAD TRIGGER";
constexpr char hintName[] = "JUMP DOWN TRIGGER";
constexpr char warningName[] = "Warning";

std::string Where(const Vector3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

std::string Scenario(int level) { return "scenarios/level" + std::to_string(level) + "-spawn0.json"; }

// A volume that names a move: a prompt, or the jump-down hint (which names the drop after it).
struct Named {
  std::string name;
  Bounds box;
  Prompt::Move move;
  std::optional<size_t> entered{};      // first frame the hero was in it
  std::optional<size_t> nearestMove{};  // the frame nearest the volume at which the move was made
  float nearestMoveApart = std::numeric_limits<float>::infinity();
};

struct Played {
  std::vector<Vector3> path;  // the hero's position after each frame
  std::vector<Named> named;
  std::vector<Bounds> deaths, warnings;
};

Bounds VolumeOf(const SceneObject& o) {
  for (const Collider* c : o.GetComponents<Collider>())
    if (c->IsTrigger()) return c->WorldBounds();
  return {o.GetTransform().Position(), {0.5f, 0.5f, 0.5f}};
}

// The level's prompts, hints, death volumes and warning signs, as they stand once it has started.
void Collect(World& world, int level, Played& out) {
  SceneObject* group = world.FindByPath("Levels/Level" + std::to_string(level));
  if (!group) return;
  group->GetTransform().ForEachDepthFirst([&](Transform& t) {
    SceneObject& o = t.Owner();
    if (!o.ActiveInHierarchy()) return;
    if (auto* prompt = o.GetComponent<Prompt>(); prompt && prompt->doneWhen != Prompt::Move::Time)
      out.named.push_back({o.name, VolumeOf(o), prompt->doneWhen});
    if (o.name == hintName) out.named.push_back({o.name, VolumeOf(o), Prompt::Move::Drop});
    if (o.name == deathName) out.deaths.push_back(VolumeOf(o));
    if (o.name == warningName) out.warnings.push_back({t.Position(), Vec3::zero});
  });
  for (const Named& n : out.named) out.warnings.push_back(n.box);
}

// Plays the level's playthrough; false with `error` when it cannot be run.
bool Play(const std::filesystem::path& contentRoot, int level, Played& out, std::string* error) {
  sim::Scenario scenario;
  if (!sim::Scenario::Read(contentRoot / Scenario(level), scenario, error)) return false;
  World world(WorldOptions{contentRoot, {}, scenario.seed, false});
  world.time.SetFixedDeltaTime(scenario.fixedDt);
  for (const sim::StoredValue& v : scenario.store)
    if (v.isFloat ? !world.Store().SetFloat(v.key, v.number) : !world.Store().SetInt(v.key, v.integer)) {
      *error = "/store/" + v.key + ": " + world.Store().LastError();
      return false;
    }
  scenario.ads.ApplyTo(world.System<Advertisement>());
  if (!world.LoadSceneNow(scenario.scene, error) || !scenario.Bind(world, error)) return false;
  SceneObject* hero = world.FindByPath("Hero");
  HeroAnim* anim = hero ? hero->GetComponent<HeroAnim>() : nullptr;
  if (!anim) {
    *error = "the scene has no hero";
    return false;
  }
  size_t next = 0;
  for (int frame = 0; frame < scenario.frames && !world.QuitRequested(); ++frame) {
    for (; next < scenario.events.size() && scenario.events[next].frame == frame; ++next)
      sim::Apply(scenario.events[next], world);
    int32_t starsBefore = anim->counter;
    world.Step(scenario.frameDt);
    if (frame == 0) Collect(world, level, out);
    Vector3 at = hero->GetTransform().Position();
    out.path.push_back(at);
    for (Named& n : out.named) {
      float apart = Apart(at, n.box);
      if (!n.entered && n.box.Contains(at + Vector3{0, bodyMiddle, 0})) n.entered = out.path.size() - 1;
      if (apart < n.nearestMoveApart && Prompt::Doing(*anim, n.move, starsBefore)) {
        n.nearestMoveApart = apart;
        n.nearestMove = out.path.size() - 1;
      }
    }
  }
  return true;
}

// The points of a path by the cell of a grid `reach` wide they lie in, so that the points within
// `reach` of a place are found in the 27 cells round it.
class PointGrid {
 public:
  PointGrid(const std::vector<Vector3>& points, float reach) : reach(reach) {
    for (const Vector3& p : points) cells[Key(Cell(p.x), Cell(p.y), Cell(p.z))].push_back(p);
  }
  bool AnyWithin(const Vector3& p) const {
    for (int64_t x = Cell(p.x) - 1; x <= Cell(p.x) + 1; ++x)
      for (int64_t y = Cell(p.y) - 1; y <= Cell(p.y) + 1; ++y)
        for (int64_t z = Cell(p.z) - 1; z <= Cell(p.z) + 1; ++z) {
          auto found = cells.find(Key(x, y, z));
          if (found == cells.end()) continue;
          for (const Vector3& q : found->second)
            if (Distance(p, q) <= reach) return true;
        }
    return false;
  }

 private:
  int64_t Cell(float v) const { return static_cast<int64_t>(std::floor(v / reach)); }
  static int64_t Key(int64_t x, int64_t y, int64_t z) {
    return (x & 0xfffff) | (y & 0xfffff) << 20 | (z & 0xfffff) << 40;
  }

  float reach;
  std::unordered_map<int64_t, std::vector<Vector3>> cells;
};

}  // namespace

float Apart(const Vector3& p, const Bounds& box) {
  float dx = std::max(0.0f, std::fabs(p.x - box.center.x) - box.extents.x);
  float dz = std::max(0.0f, std::fabs(p.z - box.center.z) - box.extents.z);
  return std::hypot(dx, dz);
}

size_t NearestFrame(const std::vector<Vector3>& path, const Bounds& box) {
  size_t best = 0;
  for (size_t i = 1; i < path.size(); ++i)
    if (Apart(path[i], box) < Apart(path[best], box)) best = i;
  return best;
}

float Travelled(const std::vector<Vector3>& path, size_t from, size_t to) {
  float length = 0;
  for (size_t i = from + 1; i <= to && i < path.size(); ++i) length += Distance(path[i - 1], path[i]);
  return length;
}

float SharedPart(const std::vector<Vector3>& path, const std::vector<Vector3>& other, float reach) {
  PointGrid near(other, reach);
  float length = 0, shared = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    float step = Distance(path[i - 1], path[i]);
    length += step;
    if (near.AnyWithin(path[i])) shared += step;
  }
  return length > 0 ? shared / length : 0;
}

std::vector<Fault> CheckRoutes(const std::filesystem::path& contentRoot) {
  std::vector<Fault> faults;
  std::vector<Played> played(levels);
  for (int level = 1; level <= levels; ++level) {
    Played& p = played[level - 1];
    std::string file = Scenario(level), error;
    if (!std::filesystem::exists(contentRoot / file)) continue;
    if (!Play(contentRoot, level, p, &error)) {
      faults.push_back({file, "", "the playthrough cannot be run: " + error});
      continue;
    }
    for (const Named& n : p.named) {
      std::string what = "\"" + n.name + "\"";
      // One the path never meets is for another way through the level; a move made as the hero
      // meets the volume is made unwarned.
      if (n.entered && n.nearestMove && *n.nearestMove <= *n.entered)
        faults.push_back({file, "",
                          what + " at " + Where(n.box.center) + " comes after the move it names, made at frame " +
                              std::to_string(*n.nearestMove)});
    }
    for (const Bounds& death : p.deaths) {
      size_t k = NearestFrame(p.path, death);
      bool warned = std::any_of(p.warnings.begin(), p.warnings.end(), [&](const Bounds& w) {
        size_t j = NearestFrame(p.path, w);
        return j <= k && Apart(p.path[j], w) <= passesBy && Travelled(p.path, j, k) <= warningReach;
      });
      if (!warned)
        faults.push_back(
            {file, "",
             "a death volume near frame " + std::to_string(k) + " has no warning on the path in the 12 m before it"});
    }
  }
  return faults;
}

}  // namespace sg::check
