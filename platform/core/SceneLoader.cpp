/*
 * Turns scene and prefab JSON files into staged trees of objects, converts single values between
 * JSON and the engine's Value type, and clones trees. A load runs in passes: reading a file
 * creates its objects and components and records their ids, while component fields are only
 * queued. Once the whole file is read, the queued values are converted and set, the components are
 * checked, and the world positions and scales are tested. A complaint travels as a LoadError to
 * the top of the load, which then leaves the caller's tree untouched. A prefab named inside a file
 * is fetched through the World and cloned into the same staging list. Asset loaders must be
 * registered before a file naming their kind of asset is read.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <unordered_map>

#include "platform/core/ContentName.h"
#include "platform/core/Register.h"
#include "platform/core/StrictJson.h"
#include "platform/core/World.h"

namespace sg {

using nlohmann::json;

// Finds the roots by their missing parent, so it needs no separate list. The pointers stay owned
// by the tree and are good only as long as its objects live.
std::vector<SceneObject*> LoadedTree::Roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects)
    if (!o->GetTransform().Parent()) out.push_back(o.get());
  return out;
}

namespace {

// A function-local static is built on first use, so a loader may be registered while other files'
// globals are still being initialised.
std::unordered_map<std::type_index, AssetLoader>& AssetLoaders() {
  static std::unordered_map<std::type_index, AssetLoader> loaders;
  return loaders;
}

// Needs room for maxCount floats in out. Slots past the list's length keep what the caller put
// there, which is how a colour of three numbers keeps its default alpha. A failure partway may
// already have overwritten the first slots.
bool Numbers(const json& j, size_t minCount, size_t maxCount, float* out) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i)
    if (!JsonFloat(j[i], &out[i])) return false;
  return true;
}

// A number, or a list of them, that holds one a float cannot: it would turn into infinity.
bool BeyondFloat(const json& j) {
  float unused;
  if (j.is_number()) return !JsonFloat(j, &unused);
  // Looks one level deep and passes over entries that are not numbers. Those fall to the later
  // shape check, so ["a", 1] is reported as a wrong vector and not as a number out of range.
  if (j.is_array())
    for (const json& x : j)
      if (x.is_number() && !JsonFloat(x, &unused)) return true;
  return false;
}
// Only such a quaternion can be normalised; a zero or overflowing one would give NaN.
bool HasLength(const Quaternion& q) {
  // The length is itself a float: components near 1e30 square past its range and give infinity,
  // and components near 1e-30 square to zero. Both are refused.
  float length = glm::length(q);
  return std::isfinite(length) && length > 0;
}

constexpr const char* beyondFloat = "a number is beyond a float's range (about 3.4e38)";

// Objects inside objects in one file; a deeper file is refused before it can exhaust the stack.
constexpr int maxObjectDepth = 50;

// An object's place and scale in the world, its parents' scales and turns applied: beyond these a
// collider's size, a probe or a distance squared would overflow a float, and bodies turn NaN.
constexpr float maxWorldPosition = 1e6f;  // metres from the origin
constexpr float maxWorldScale = 1e4f;

bool WorldValuesSane(const Transform& t) {
  const Vector3 position = t.Position(), scale = t.LossyScale();
  // The tests are negated "<=" and not ">", because a comparison with NaN is false and NaN must be
  // refused too. Taking the absolute value holds negative scales to the same limit.
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(position[i]) <= maxWorldPosition) || !(std::abs(scale[i]) <= maxWorldScale)) return false;
  return true;
}

// Counts the root itself as well: a root with two children, one of which has a child of its own,
// gives 1 + 1 + (1 + 1) = 4.
size_t ObjectsIn(const SceneObject& root) {
  size_t n = 1;
  for (const Transform* child : root.GetTransform().Children()) n += ObjectsIn(child->Owner());
  return n;
}

// Thrown inside one load and caught at its top: carries the JSON path and the complaint.
struct LoadError {
  // Empty when the complaint concerns the file as a whole; the final message then leaves this part
  // out.
  std::string path;
  std::string what;
};

// A value whose kind the JSON gives: the method it is passed to converts it.
bool AnyFromJson(World& world, const json& j, const RefResolver& resolveRef, Value& out, std::string* error) {
  if (j.is_null())
    out = Value();
  else if (j.is_boolean())
    out = Value(j.get<bool>());
  else if (j.is_number()) {
    // The way a number is written decides its type: 3 becomes an int and 3.0 a float. An integer
    // too large for an int is an error and does not fall back to float, which could round it.
    int integer = 0;
    float number = 0;
    if (j.is_number_integer() ? !JsonInt(j, &integer) : !JsonFloat(j, &number)) {
      if (error) *error = j.is_number_integer() ? "the integer is beyond a 32-bit integer's range" : beyondFloat;
      return false;
    }
    out = j.is_number_integer() ? Value(integer) : Value(number);
  } else if (j.is_string())
    out = Value(j.get<std::string>());
  else if (j.is_object()) {
    // With no shape to say otherwise, an object can only mean a reference here; a record needs a
    // field whose shape names it.
    Object* target = nullptr;
    if (!resolveRef(j, &target, error)) return false;
    out = Value(ObjectRefValue{Ref<Object>(target)});
  } else {
    ValueList items;
    for (size_t i = 0; i < j.size(); ++i) {
      Value item;
      std::string e;
      // The item reports into its own string so that its index can be put in front. A fault in
      // entry 0 of a list that is itself entry 2 reads "/2: /0: ...".
      if (!AnyFromJson(world, j[i], resolveRef, item, &e)) {
        if (error) *error = "/" + std::to_string(i) + ": " + e;
        return false;
      }
      items.push_back(std::move(item));
    }
    out = Value(std::move(items));
  }
  return true;
}

// A registered record as {"field": value, ...}; fields not written keep their defaults.
bool RecordFromJson(World& world, const json& j, const ValueShape& shape, const RefResolver& resolveRef, Value& out,
                    std::string* error) {
  const RecordInfo* record = registry::FindRecord(shape.cppType);
  if (!record) {
    if (error) *error = "this kind of record cannot be written in a file";
    return false;
  }
  if (!j.is_object()) {
    if (error) *error = "expected " + shape.Describe() + " {\"field\": value, ...}";
    return false;
  }
  // The record is created first and then filled through type-erased setters, so fields missing
  // from the JSON stay as create() left them.
  std::shared_ptr<void> data = record->create();
  for (auto& item : j.items()) {
    const std::string& key = item.key();
    const json& v = item.value();
    auto f = std::find_if(record->fields.begin(), record->fields.end(),
                          [&](const RecordFieldInfo& x) { return x.name == key; });
    if (f == record->fields.end()) {
      if (error) *error = "/" + key + ": " + record->name + " has no field \"" + key + "\"";
      return false;
    }
    Value field;
    std::string e;
    // Conversion and setter share one error string, so a value of the right shape that the setter
    // turns down is reported under the same field name.
    if (!ValueFromJson(world, v, f->shape, resolveRef, field, &e) || !f->set(data.get(), field, &e)) {
      if (error) *error = "/" + key + ": " + e;
      return false;
    }
  }
  // The C++ type travels with the untyped data; ValueToJson needs it to find the record's
  // description again.
  out = Value(RecordValue{std::move(data), record->cppType});
  return true;
}

}  // namespace

void RegisterAssetLoader(std::type_index assetType, AssetLoader loader) {
  // Registering the same type again replaces its earlier loader.
  AssetLoaders()[assetType] = std::move(loader);
}

// The shape decides what JSON is accepted, and lists and records recurse for their parts. On
// failure out keeps its former value, since it is assigned only just before a successful return.
bool ValueFromJson(World& world, const json& j, const ValueShape& shape, const RefResolver& resolveRef, Value& out,
                   std::string* error) {
  auto fail = [&](std::string what) {
    if (error) *error = std::move(what);
    return false;
  };
  // The last slot starts at 1 so that a colour written as [r, g, b] comes out opaque. The other
  // kinds read from this array overwrite the slots they use.
  float n[4] = {0, 0, 0, 1};
  int integer = 0;
  bool floats = shape.kind == FieldKind::Float || shape.kind == FieldKind::Vector2 ||
                shape.kind == FieldKind::Vector3 || shape.kind == FieldKind::Quaternion ||
                shape.kind == FieldKind::Color || shape.kind == FieldKind::Rect;
  // Tested ahead of the switch because the cases below would report an oversized number as a wrong
  // shape.
  if (floats && BeyondFloat(j)) return fail(beyondFloat);
  switch (shape.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return fail("expected true or false");
      out = Value(j.get<bool>());
      return true;
    case FieldKind::Int:
      if (!JsonInt(j, &integer))
        return fail(j.is_number_integer() ? "the integer is beyond a 32-bit integer's range"
                                          : "expected " + shape.Describe());
      out = Value(integer);
      return true;
    case FieldKind::LayerMask:
      // A mask of all 32 layers is written as 4294967295 or as -1.
      if (j.is_number_integer()) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // branch needs only one bound: up to 2^32 - 1 for the first, down to -2^31 for the second.
        bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= 0xffffffffu
                                           : j.get<int64_t>() >= std::numeric_limits<int>::min();
        if (!fits) return fail("the mask is beyond 32 bits");
        // Going through uint32_t keeps the low 32 bits, so 4294967295 and -1 both end up as the
        // int -1, with every bit set.
        out = Value(static_cast<int>(static_cast<uint32_t>(j.get<int64_t>())));
        return true;
      }
      if (j.is_array()) {
        // The layer numbers are passed on as a list of ints and are not folded into a mask here;
        // whatever receives the Value must accept both forms.
        ValueList layers;
        for (auto& x : j) {
          if (!JsonInt(x, &integer) || integer < 0 || integer > 31) return fail("expected layer numbers 0 to 31");
          layers.push_back(Value(integer));
        }
        out = Value(std::move(layers));
        return true;
      }
      return fail("expected " + shape.Describe());
    case FieldKind::Float:
      if (!JsonFloat(j, n)) return fail("expected a number");
      out = Value(n[0]);
      return true;
    case FieldKind::String:
      if (!j.is_string()) return fail("expected a string");
      out = Value(j.get<std::string>());
      return true;
    case FieldKind::Vector2:
      if (!Numbers(j, 2, 2, n)) return fail("expected a 2-vector [x, y]");
      out = Value(Vector2{n[0], n[1]});
      return true;
    case FieldKind::Vector3:
      if (!Numbers(j, 3, 3, n)) return fail("expected a 3-vector [x, y, z]");
      out = Value(Vector3{n[0], n[1], n[2]});
      return true;
    case FieldKind::Quaternion:
      // The list's length picks the form. A quaternion is written x, y, z, w, but the constructor
      // takes w first, hence n[3] in front. It is normalised, so [0, 0, 0, 2] gives the same
      // rotation as [0, 0, 0, 1].
      if (Numbers(j, 3, 3, n))
        out = Value(Euler(n[0], n[1], n[2]));
      else if (Numbers(j, 4, 4, n) && HasLength(Quaternion(n[3], n[0], n[1], n[2])))
        out = Value(glm::normalize(Quaternion(n[3], n[0], n[1], n[2])));
      else
        return fail("expected a rotation: Euler angles [x, y, z] or a quaternion [x, y, z, w] of some length");
      return true;
    case FieldKind::Color:
      if (!Numbers(j, 3, 4, n)) return fail("expected a colour [r, g, b] or [r, g, b, a]");
      out = Value(Color{n[0], n[1], n[2], n[3]});
      return true;
    case FieldKind::Rect:
      if (!Numbers(j, 4, 4, n)) return fail("expected a rectangle [x, y, width, height]");
      out = Value(Rect{n[0], n[1], n[2], n[3]});
      return true;
    case FieldKind::Enum: {
      const EnumInfo* e = shape.Enum();
      int v = 0;
      // Only a name is accepted; a number is refused even if it matches one of the enum's values.
      if (j.is_string() && e && e->ValueOf(j.get<std::string>(), &v)) {
        out = Value(v);
        return true;
      }
      return fail("expected " + shape.Describe());
    }
    case FieldKind::Ref: {
      // An explicit null is valid and gives an empty Value, which means no target.
      if (j.is_null()) {
        out = Value();
        return true;
      }
      Object* target = nullptr;
      if (!resolveRef(j, &target, error)) return false;
      out = Value(ObjectRefValue{Ref<Object>(target)});
      return true;
    }
    case FieldKind::Asset: {
      if (j.is_null()) {
        out = Value();
        return true;
      }
      if (!j.is_string()) return fail("expected the name of an asset");
      auto it = AssetLoaders().find(shape.cppType);
      if (it == AssetLoaders().end()) return fail("this kind of asset cannot be named in a file");
      std::string e;
      // A loader signals failure by returning a value without an asset; the text it left in e then
      // becomes the message.
      AssetValue asset = it->second(world, j.get<std::string>(), &e);
      if (!asset.asset) return fail(e);
      out = Value(std::move(asset));
      return true;
    }
    case FieldKind::Any:
      return AnyFromJson(world, j, resolveRef, out, error);
    case FieldKind::Record:
      return RecordFromJson(world, j, shape, resolveRef, out, error);
    case FieldKind::List: {
      if (!j.is_array()) return fail("expected a list");
      ValueList items;
      for (size_t i = 0; i < j.size(); ++i) {
        Value item;
        std::string e;
        // A list's shape must carry an element shape, which is dereferenced here for each entry.
        // The index is put in front of the message as the fault passes outward.
        if (!ValueFromJson(world, j[i], *shape.element, resolveRef, item, &e))
          return fail("/" + std::to_string(i) + ": " + e);
        items.push_back(std::move(item));
      }
      out = Value(std::move(items));
      return true;
    }
  }
  // Every case above returns, so only a kind without a case gets here.
  return fail("unsupported field");
}

// Goes by the type the Value actually holds, not by shape.kind. The shape only supplies enum names
// and the shape of list items.
json ValueToJson(const Value& value, const ValueShape& shape) {
  return std::visit(
      [&](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, std::string>)
          return x;
        else if constexpr (std::is_same_v<T, int>) {
          // A value the enum has no name for is written as its plain number.
          if (const EnumInfo* e = shape.Enum())
            if (const char* name = e->NameOf(x)) return name;
          return x;
        } else if constexpr (std::is_same_v<T, Vector2>)
          return json::array({x.x, x.y});
        else if constexpr (std::is_same_v<T, Vector3>)
          return json::array({x.x, x.y, x.z});
        else if constexpr (std::is_same_v<T, Quaternion>)
          return json::array({x.x, x.y, x.z, x.w});
        else if constexpr (std::is_same_v<T, Color>)
          return json::array({x.r, x.g, x.b, x.a});
        else if constexpr (std::is_same_v<T, Rect>)
          return json::array({x.x, x.y, x.width, x.height});
        else if constexpr (std::is_same_v<T, ObjectRefValue>) {
          // Written as the object's path, not as the {"ref": id} form that a file uses. A
          // component gives its owner's path, so the output does not tell the two apart. An empty
          // reference fails both casts and becomes null.
          Object* o = x.target.Get();
          if (auto* so = dynamic_cast<SceneObject*>(o)) return so->Path();
          if (auto* c = dynamic_cast<Component*>(o)) return c->Owner().Path();
          return nullptr;
        } else if constexpr (std::is_same_v<T, AssetValue>) {
          if (!x.asset) return nullptr;
          // An asset without a name is shown by its type name, so that it still differs from null.
          return x.name.empty() ? json(x.typeName) : json(x.name);
        } else if constexpr (std::is_same_v<T, RecordValue>) {
          const RecordInfo* record = registry::FindRecord(x.type);
          if (!record || !x.data) return nullptr;
          json fields = json::object();
          for (const RecordFieldInfo& f : record->fields) fields[f.name] = ValueToJson(f.get(x.data.get()), f.shape);
          return fields;
        } else {
          json list = json::array();
          // A list held by a field of unknown kind has no element shape; a default one stands in,
          // and the items still convert by the type they hold.
          for (const Value& item : x) list.push_back(ValueToJson(item, shape.element ? *shape.element : ValueShape{}));
          return list;
        }
      },
      value.v);
}

namespace {

// Reads one scene or prefab file into staged objects.
class FileLoader {
 public:
  FileLoader(World& world, std::filesystem::path file) : world(world), file(std::move(file)) {}

  bool Run(bool prefab, LoadedTree& out, std::string* error) {
    try {
      // The document must live until the assignments below are done, because the queued fields
      // point into it and do not copy their JSON.
      json doc = Parse();
      if (!doc.is_object()) throw LoadError{"", "expected a JSON object"};
      // An unknown key is an error and not ignored, so a misspelt one cannot silently drop
      // content. It also catches a scene file loaded as a prefab, or the reverse.
      for (auto& [key, v] : doc.items())
        if (key != (prefab ? "object" : "objects"))
          throw LoadError{"/" + key, prefab ? "unknown key (a prefab holds \"object\")"
                                            : "unknown key (a scene holds \"objects\")"};
      if (prefab) {
        if (!doc.contains("object")) throw LoadError{"", "expected \"object\": the prefab's root object"};
        ReadObject(doc["object"], "/object", nullptr);
      } else {
        if (!doc.contains("objects") || !doc["objects"].is_array())
          throw LoadError{"/objects", "expected a list of objects"};
        for (size_t i = 0; i < doc["objects"].size(); ++i)
          ReadObject(doc["objects"][i], "/objects/" + std::to_string(i), nullptr);
      }
      // Only now are all ids of the file known, so a field of the first object may refer to the
      // last one.
      for (auto& p : pending) Assign(p);
      // Runs after every assignment, since a component's test may weigh several fields against
      // each other and must see the overrides too.
      for (auto& [component, path] : checks) Check(*component, path);
      // World values depend on the parents' transforms, so the whole tree has to be linked up
      // first.
      CheckWorldValues();
    } catch (const LoadError& e) {
      // Builds messages such as "level.json: /objects/0/name: expected a string".
      if (error) *error = file.string() + (e.path.empty() ? "" : ": " + e.path) + ": " + e.what;
      return false;
    }
    // The only place where out is touched. On failure the staged objects die with the loader
    // instead.
    out.objects = std::move(staged);
    return true;
  }

 private:
  struct PendingField {
    // Not owned: the component belongs to a staged object, which outlives the queue's use in Run.
    Component* component;
    const FieldInfo* field;
    const json* value;
    std::string path;
  };

  json Parse() {
    std::ifstream in(file);
    if (!in) throw LoadError{"", "cannot be read"};
    json doc;
    JsonFault fault;
    if (!ParseStrictJson(in, doc, &fault)) throw LoadError{fault.path, fault.what};
    return doc;
  }

  // Ids are any 64-bit signed integer; one beyond that range would wrap onto another id.
  static bool IdOf(const json& j, long long* id) {
    if (!j.is_number_integer() ||
        (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<long long>::max())))
      return false;
    *id = j.get<long long>();
    return true;
  }

  // Objects and components share one set of ids, so an object and a component both numbered 5 are
  // a fault. An id is optional, but without one nothing in the file can refer to the target.
  void Remember(const json& o, const std::string& path, Object* target) {
    if (!o.contains("id")) return;
    long long id = 0;
    if (!IdOf(o["id"], &id)) throw LoadError{path + "/id", "expected an integer id"};
    if (!ids.emplace(id, target).second) throw LoadError{path + "/id", "id " + std::to_string(id) + " is used twice"};
  }

  static void Expect(bool ok, const std::string& path, const char* what) {
    if (!ok) throw LoadError{path, what};
  }

  // Creates the object, links it to its parent, then applies its keys before going down to its
  // children. The depth starts at 0 for an object at the file's top, so 50 levels of children pass
  // and the 51st is refused.
  SceneObject* ReadObject(const json& o, const std::string& path, SceneObject* parent, int depth = 0) {
    if (!o.is_object()) throw LoadError{path, "expected an object"};
    if (depth > maxObjectDepth)
      throw LoadError{path, "objects nest deeper than " + std::to_string(maxObjectDepth) + " levels of children"};
    SceneObject* obj = o.contains("prefab") ? ReadPrefabInstance(o, path) : NewObject(o, path);
    if (parent) obj->GetTransform().SetParent(&parent->GetTransform(), false);
    // Only objects written in this file get an entry. Those inside a prefab instance have none,
    // and CheckWorldValues relies on climbing from them to one that does.
    objectPaths[obj] = path;
    Remember(o, path, obj);

    for (auto& [key, v] : o.items()) {
      std::string p = path + "/" + key;
      // The structural keys are handled outside this loop because their order matters, and the
      // loop follows the JSON's sorted key order, in which "children" would come before
      // "components".
      if (key == "id" || key == "prefab" || key == "overrides" || key == "components" || key == "children") continue;
      if (key == "name") {
        Expect(v.is_string(), p, "expected a string");
        obj->name = v.get<std::string>();
      } else if (key == "tag") {
        Expect(v.is_string(), p, "expected a string");
        obj->tag = v.get<std::string>();
      } else if (key == "layer") {
        int layer = -1;
        Expect(JsonInt(v, &layer) && layer >= 0 && layer <= 31, p, "expected a layer from 0 to 31");
        obj->SetLayer(layer);
      } else if (key == "active") {
        Expect(v.is_boolean(), p, "expected true or false");
        obj->SetActive(v.get<bool>());
      } else if (key == "transform")
        ReadTransform(v, p, obj->GetTransform());
      else
        throw LoadError{p,
                        "unknown key of an object (id, name, tag, layer, active, transform, components, children, "
                        "prefab, overrides)"};
    }
    if (o.contains("components")) {
      const json& list = o["components"];
      if (!list.is_array()) throw LoadError{path + "/components", "expected a list of components"};
      for (size_t i = 0; i < list.size(); ++i) ReadComponent(list[i], path + "/components/" + std::to_string(i), *obj);
    }
    // Comes after the components, so an override can reach one just added and its value, queued
    // later, wins. Comes before the children, so its path can only meet objects the prefab brought
    // along.
    if (o.contains("overrides")) ReadOverrides(o["overrides"], path + "/overrides", *obj);
    if (o.contains("children")) {
      const json& list = o["children"];
      if (!list.is_array()) throw LoadError{path + "/children", "expected a list of objects"};
      for (size_t i = 0; i < list.size(); ++i)
        ReadObject(list[i], path + "/children/" + std::to_string(i), obj, depth + 1);
    }
    return obj;
  }

  // Prefab instances multiply: a few small files could otherwise ask for millions of objects.
  void Make(size_t objects, const std::string& path) {
    // Compares against everything staged so far in this load; reaching the limit exactly is still
    // allowed.
    if (staged.size() + objects > SceneLoader::maxObjectsPerLoad)
      throw LoadError{path, "one load may make at most " + std::to_string(SceneLoader::maxObjectsPerLoad) +
                                " objects (prefab instances included), and this one makes more"};
  }

  SceneObject* NewObject(const json& o, const std::string& path) {
    if (!o.contains("name")) throw LoadError{path, "expected a \"name\""};
    Make(1, path);
    // Created with an empty name: ReadObject fills it in from the key required above and checks
    // there that it is a string. A prefab instance needs no such key, because the clone already
    // carries the prefab root's name.
    staged.push_back(std::make_unique<SceneObject>(world, ""));
    return staged.back().get();
  }

  SceneObject* ReadPrefabInstance(const json& o, const std::string& path) {
    const json& name = o["prefab"];
    if (!name.is_string()) throw LoadError{path + "/prefab", "expected the name of a prefab"};
    std::string error;
    std::filesystem::path prefabFile =
        ContentFile(world.ContentRoot(), "prefabs/" + name.get<std::string>() + ".json", &error);
    if (prefabFile.empty()) throw LoadError{path + "/prefab", error};
    const SceneObject* prefab = world.LoadPrefab(prefabFile.string(), &error);
    if (!prefab) throw LoadError{path + "/prefab", error};
    // Counted before cloning, so an instance that would break the limit is refused without its
    // copy being made.
    Make(ObjectsIn(*prefab), path + "/prefab");
    LoadedTree copy = SceneLoader::Clone(world, *prefab);
    // The clone lists its root first. The pointer has to be taken before the loop below, which
    // moves the objects out and leaves empty pointers behind.
    SceneObject* root = copy.objects.front().get();
    for (auto& x : copy.objects) staged.push_back(std::move(x));
    return root;
  }

  void ReadTransform(const json& t, const std::string& path, Transform& transform) {
    if (!t.is_object()) throw LoadError{path, "expected {\"position\", \"rotation\", \"scale\"}"};
    // Parts that are not written keep their values, so an instance that gives only a position
    // retains the rotation and scale of the prefab's root.
    for (auto& [key, v] : t.items()) {
      float n[3];
      if (BeyondFloat(v)) throw LoadError{path + "/" + key, beyondFloat};
      // Exactly three numbers for each part: a rotation here is Euler angles only, while a
      // component's rotation field also takes a quaternion.
      if (!Numbers(v, 3, 3, n)) throw LoadError{path + "/" + key, "expected [x, y, z]"};
      Vector3 x{n[0], n[1], n[2]};
      if (key == "position")
        transform.SetLocalPosition(x);
      else if (key == "rotation")
        transform.SetLocalRotation(Euler(x));
      else if (key == "scale")
        transform.SetLocalScale(x);
      else
        throw LoadError{path + "/" + key, "unknown key of a transform (position, rotation, scale)"};
    }
  }

  void ReadComponent(const json& c, const std::string& path, SceneObject& obj) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      throw LoadError{path, "expected a component with a \"type\""};
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = registry::Find(typeName);
    if (!type) throw LoadError{path + "/type", "unknown component type \"" + typeName + "\""};
    // Refuses types that have no way to be created, and the transform, which a new object already
    // has.
    if (!type->create || type->cppType == typeid(Transform))
      throw LoadError{path + "/type", typeName + " cannot be added to an object"};
    // The component exists before its fields are read, so that its id can be the target of
    // references from elsewhere in the file.
    Component* comp = obj.AddComponent(*type);
    Remember(c, path, comp);
    checks.emplace_back(comp, path);
    for (auto& [key, v] : c.items()) {
      if (key == "type" || key == "id") continue;
      const FieldInfo* f = type->FindField(key);
      if (!f) throw LoadError{path + "/" + key, typeName + " has no field \"" + key + "\""};
      if (!f->serialized) throw LoadError{path + "/" + key, typeName + "." + key + " is not stored in scenes"};
      pending.push_back({comp, f, &v, path + "/" + key});
    }
  }

  // "Component.field" on the instance's root or "child/path:Component.field" below it.
  void ReadOverrides(const json& overrides, const std::string& path, SceneObject& root) {
    if (!overrides.is_object()) throw LoadError{path, "expected {\"[child/path:]Component.field\": value}"};
    for (auto& [key, v] : overrides.items()) {
      std::string p = path + "/" + key;
      // Splits at the first colon and then at the first dot after it: "Arm/Hand:Light.range" gives
      // the object path "Arm/Hand", the type "Light" and the field "range". Without a colon the
      // path is empty and the root itself is meant.
      size_t colon = key.find(':');
      std::string objectPath = colon == std::string::npos ? "" : key.substr(0, colon);
      std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
      size_t dot = rest.find('.');
      if (dot == std::string::npos) throw LoadError{p, "expected \"Component.field\""};
      SceneObject* target = &root;
      if (!objectPath.empty()) {
        Transform* t = root.GetTransform().Find(objectPath);
        if (!t) throw LoadError{p, "the prefab has no object \"" + objectPath + "\""};
        target = &t->Owner();
      }
      std::string typeName = rest.substr(0, dot), fieldName = rest.substr(dot + 1);
      const TypeInfo* type = registry::Find(typeName);
      if (!type) throw LoadError{p, "unknown component type \"" + typeName + "\""};
      Component* comp = target->GetComponent(*type);
      if (!comp) throw LoadError{p, "\"" + target->name + "\" has no " + typeName};
      // Looks the field up on the type of the component that was found, not on the type named in
      // the key.
      const FieldInfo* f = comp->Type().FindField(fieldName);
      if (!f || !f->set) throw LoadError{p, typeName + " has no settable field \"" + fieldName + "\""};
      pending.push_back({comp, f, &v, p});
      // A component that came with the prefab did not pass through ReadComponent, so it is queued
      // for its check here, once for each override.
      checks.emplace_back(comp, p);
    }
  }

  // Narrows the target step by step: {"ref": 7, "path": "Arm/Hand", "component": "Light"} takes
  // the object with id 7, then its descendant at that path, then the Light on it. The error
  // pointer is written without a test and must not be null.
  bool ResolveRef(const json& j, Object** target, std::string* error) {
    long long id = 0;
    if (!j.is_object() || !j.contains("ref") || !IdOf(j["ref"], &id)) {
      *error = "expected a reference {\"ref\": id} or null";
      return false;
    }
    auto it = ids.find(id);
    if (it == ids.end()) {
      *error = "no object or component with id " + std::to_string(id) + " in this file";
      return false;
    }
    *target = it->second;
    if (j.contains("path")) {
      // A path can only start from an object; if the id belongs to a component the cast gives null
      // and the reference is refused.
      auto* so = dynamic_cast<SceneObject*>(it->second);
      Transform* t = so && j["path"].is_string() ? so->GetTransform().Find(j["path"].get<std::string>()) : nullptr;
      if (!t) {
        *error = "no object at path " + j["path"].dump() + " below id " + std::to_string(id);
        return false;
      }
      *target = &t->Owner();
    }
    if (j.contains("component")) {
      // A component of the referenced object by type, for fields that take any component
      // (a button's target) where the first one would be the transform.
      auto* so = dynamic_cast<SceneObject*>(*target);
      const TypeInfo* type = j["component"].is_string() ? registry::Find(j["component"].get<std::string>()) : nullptr;
      Component* c = so && type ? so->GetComponent(*type) : nullptr;
      if (!c) {
        *error = "no component " + j["component"].dump() + " on the object with id " + std::to_string(id);
        return false;
      }
      *target = c;
    }
    for (auto& [key, v] : j.items())
      if (key != "ref" && key != "path" && key != "component") {
        *error = "unknown key \"" + key + "\" of a reference (ref, path, component)";
        return false;
      }
    return true;
  }

  void Assign(const PendingField& p) {
    Value v;
    std::string error;
    RefResolver resolve = [this](const json& j, Object** t, std::string* e) { return ResolveRef(j, t, e); };
    if (!ValueFromJson(world, *p.value, p.field->shape, resolve, v, &error)) throw LoadError{p.path, error};
    const bool scalar = p.field->shape.kind == FieldKind::Int || p.field->shape.kind == FieldKind::Float;
    // The range is tested on the converted value before it is set, so a number outside it never
    // reaches the component.
    if (p.field->range && !p.field->range->Holds(v))
      throw LoadError{p.path, "expected " + p.field->shape.Describe() + (scalar ? " " : ", each number ") +
                                  p.field->range->Describe()};
    if (!p.field->set(*p.component, v, &error)) throw LoadError{p.path, error};
  }

  // Each object, a prefab's included, against the bounds of world values; a prefab's objects
  // are named by the instance's path.
  void CheckWorldValues() const {
    for (const auto& o : staged) {
      if (WorldValuesSane(o->GetTransform())) continue;
      // An object inside a prefab instance has no path of its own, so this climbs to the nearest
      // ancestor that was read from the file and reports that one, while the message still names
      // the object at fault.
      const Transform* named = &o->GetTransform();
      while (!objectPaths.count(&named->Owner()) && named->Parent()) named = named->Parent();
      auto it = objectPaths.find(&named->Owner());
      throw LoadError{it == objectPaths.end() ? "" : it->second + "/transform",
                      fmt::format("the object \"{}\" would lie beyond {:g} m or be scaled beyond {:g} in the world",
                                  o->name, maxWorldPosition, maxWorldScale)};
    }
  }

  // The component's own test of its loaded configuration, and its bases'.
  static void Check(const Component& c, const std::string& path) {
    // Walks from the component's own type up through its bases. A type without a check is skipped,
    // and the first complaint ends the load.
    for (const TypeInfo* t = &c.Type(); t; t = t->Base()) {
      std::string error;
      if (t->check && !t->check(c, &error)) throw LoadError{path, error};
    }
  }

  World& world;
  std::filesystem::path file;
  // Held by pointer, so the raw pointers in the other members stay good while this list grows and
  // when it is moved out at the end.
  std::vector<std::unique_ptr<SceneObject>> staged;
  std::vector<std::pair<Component*, std::string>> checks;
  std::map<long long, Object*> ids;
  std::unordered_map<const SceneObject*, std::string> objectPaths;  // the JSON path of each object read
  std::vector<PendingField> pending;
};

// First half of cloning: copies the objects, their transforms and bare components depth first, and
// notes which copy belongs to which original. Component fields are left to Clone, which needs the
// finished map.
void CloneInto(World& world, const SceneObject& src, SceneObject* parent, LoadedTree& out,
               std::unordered_map<Object*, Object*>& remap,
               std::vector<std::pair<const Component*, Component*>>& pairs) {
  out.objects.push_back(std::make_unique<SceneObject>(world, src.name));
  // Refers to the object and not to its slot in the list, so it stays valid when the recursion
  // below makes the list grow.
  SceneObject& copy = *out.objects.back();
  copy.tag = src.tag;
  copy.SetLayer(src.Layer());
  Transform& t = copy.GetTransform();
  t.SetLocalPosition(src.GetTransform().LocalPosition());
  t.SetLocalRotation(src.GetTransform().LocalRotation());
  t.SetLocalScale(src.GetTransform().LocalScale());
  if (parent) t.SetParent(&parent->GetTransform(), false);
  copy.SetActive(src.ActiveSelf());
  // The map's keys are non-const because that is what references hold; the original is not changed
  // through this pointer.
  remap[const_cast<SceneObject*>(&src)] = &copy;
  remap[&src.GetTransform()] = &t;
  for (auto& c : src.Components()) {
    // The new object already has a transform, which was filled and mapped above; adding another
    // would duplicate it.
    if (c.get() == &src.GetTransform()) continue;
    Component* made = copy.AddComponent(c->Type());
    remap[c.get()] = made;
    pairs.emplace_back(c.get(), made);
  }
  for (Transform* child : src.GetTransform().Children()) CloneInto(world, child->Owner(), &copy, out, remap, pairs);
}

// Redirects references from originals to their copies, going into lists as well. A target that is
// not in the map, such as null or an object outside the cloned tree, stays as it is.
void Remap(Value& v, const std::unordered_map<Object*, Object*>& remap) {
  if (v.Is<ObjectRefValue>()) {
    auto it = remap.find(v.As<ObjectRefValue>().target.Get());
    if (it != remap.end()) v = Value(ObjectRefValue{Ref<Object>(it->second)});
  } else if (v.Is<ValueList>()) {
    ValueList list = v.As<ValueList>();
    for (Value& item : list) Remap(item, remap);
    v = Value(std::move(list));
  }
}

}  // namespace

bool SceneLoader::LoadScene(World& world, const std::filesystem::path& file, LoadedTree& out, std::string* error) {
  // A new loader for each call keeps ids private to one file, so two files may use the same
  // numbers.
  return FileLoader(world, file).Run(false, out, error);
}

bool SceneLoader::LoadPrefab(World& world, const std::filesystem::path& file, LoadedTree& out, std::string* error) {
  return FileLoader(world, file).Run(true, out, error);
}

LoadedTree SceneLoader::Clone(World& world, const SceneObject& root) {
  LoadedTree out;
  std::unordered_map<Object*, Object*> remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  CloneInto(world, root, nullptr, out, remap, pairs);
  // Starts only after the whole tree has been copied: a field on the root may refer to a child,
  // whose copy must already be in the map.
  for (auto& [src, dst] : pairs)
    for (const FieldInfo* f : src->Type().AllFields()) {
      // Fields that are not stored, or that cannot be set, keep the state the new component was
      // created with.
      if (!f->serialized || !f->set) continue;
      Value v = f->get(*src);
      Remap(v, remap);
      f->set(*dst, v, nullptr);
    }
  return out;
}

}  // namespace sg
