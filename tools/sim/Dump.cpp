/*
 * Turns a loaded world into one JSON tree, walking from its roots down through the transforms;
 * ordered_json keeps the keys in the order they are written here.
 */
#include "tools/sim/Dump.h"

#include "tools/sim/Trace.h"

namespace sg::sim {

using nlohmann::ordered_json;

namespace {

ordered_json DumpObject(const SceneObject& o) {
  ordered_json components = ordered_json::array();
  for (auto& c : o.Components()) {
    // A list holding one [string, value] pair becomes a JSON object, which lets the loop below add
    // fields by name.
    ordered_json fields = {{"type", c->Type().name}};
    for (const FieldInfo* f : c->Type().AllFields()) fields[f->name] = FieldJson(*c, *f);
    components.push_back(std::move(fields));
  }
  ordered_json children = ordered_json::array();
  // Depth first; an object without children gets an empty list.
  for (Transform* child : o.GetTransform().Children()) children.push_back(DumpObject(child->Owner()));
  return {{"name", o.name},
          {"tag", o.tag},
          {"layer", o.Layer()},
          {"active", o.ActiveSelf()},
          {"activeInHierarchy", o.ActiveInHierarchy()},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

}  // namespace

ordered_json DumpWorld(const World& world) {
  ordered_json objects = ordered_json::array();
  for (SceneObject* root : world.Roots()) objects.push_back(DumpObject(*root));
  return {{"scene", world.SceneName()}, {"objects", std::move(objects)}};
}

}  // namespace sg::sim
