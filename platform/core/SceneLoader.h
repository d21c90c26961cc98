#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/SceneObject.h"

namespace sg {

// Objects built from a file or copied from a template, not yet part of the running world.
struct LoadedTree {
  std::vector<std::unique_ptr<SceneObject>> objects;  // creation order, parents before children
  std::vector<SceneObject*> Roots() const;
};

// Scene and prefab files: strict, all-or-nothing. Any fault leaves `out` empty and one message
// in `error` that names the file, the JSON path and what was expected.
//
// Scene:  {"objects": [OBJECT, ...]}        Prefab: {"object": OBJECT}
// OBJECT: {"id": 1, "name": "Hero", "tag": "Player", "layer": 0, "active": true,
//          "transform": {"position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z]},
//          "components": [{"type": "RigidBody", "id": 2, "mass": 70, ...}],
//          "children": [OBJECT, ...]}
//   or a prefab instance: {"id": 3, "prefab": "hero", "name": ..., "transform": ..., "active": ...,
//          "overrides": {"HeroMotor.speed": 0.8, "Main Camera:Camera.fieldOfView": 50},
//          "components": [...], "children": [...]}
// A reference is {"ref": ID}, optionally with "path": "child/grandchild" below that object and
// "component": "Type" to take that component of it, or null.
// Also refused: a key written twice, a number beyond its field's range (a float's is about 3.4e38,
// an integer's 32 bits, never wrapped), objects nested more than 50 levels of children deep,
// nesting beyond 128 arrays and objects in any value, and more than `maxObjectsPerLoad` objects.
class SceneLoader {
 public:
  // Objects one scene or prefab file may make, those of its prefab instances included: far more
  // than a level holds (the game scene makes about 1 400), far fewer than would exhaust memory.
  static constexpr size_t maxObjectsPerLoad = 50000;

  static bool LoadScene(World& world, const std::filesystem::path& file, LoadedTree& out, std::string* error);
  static bool LoadPrefab(World& world, const std::filesystem::path& file, LoadedTree& out, std::string* error);
  // A deep copy of `root` and everything below it; references into the copied tree are remapped.
  static LoadedTree Clone(World& world, const SceneObject& root);
};

// Field values from and to JSON, guided by the field's shape. `resolveRef` turns a reference
// written in JSON into an object (scene ids in files, object paths in scenarios).
using RefResolver = std::function<bool(const nlohmann::json& j, Object** target, std::string* error)>;
bool ValueFromJson(World& world, const nlohmann::json& j, const ValueShape& shape, const RefResolver& resolveRef,
                   Value& out, std::string* error);
// Vectors as arrays, enumerations by name, references as the target's object path or null.
nlohmann::json ValueToJson(const Value& value, const ValueShape& shape);

// Loaders for asset fields (meshes, clips, sounds), by the asset's C++ type; `name` is what
// the scene file wrote. An asset type A names itself in `static constexpr const char* assetTypeName`.
using AssetLoader = std::function<AssetValue(World& world, const std::string& name, std::string* error)>;
void RegisterAssetLoader(std::type_index assetType, AssetLoader loader);
template <class A>
void RegisterAssetLoader(std::function<std::shared_ptr<A>(World&, const std::string&, std::string*)> load) {
  RegisterAssetLoader(typeid(A), [load](World& w, const std::string& name, std::string* e) {
    return AssetValue{std::static_pointer_cast<void>(load(w, name, e)), A::assetTypeName, name};
  });
}

}  // namespace sg
