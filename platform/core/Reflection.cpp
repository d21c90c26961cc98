/*
 * Holds the process-wide tables of component types, enumerations and records, and answers lookups
 * by name or by C++ type. The static registrars of Register.h fill the tables during static
 * initialisation, and lookups then hand out pointers into them. Links between entries (a type's
 * base, a shape's enumeration or record) are kept as names or type indexes and resolved at lookup,
 * so registration order between source files does not matter. The rest turns shapes, ranges and
 * values into the words used in error messages.
 */
#include "platform/core/Reflection.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/core/Register.h"

namespace sg {
namespace {

struct Registry {
  // A deque does not move its elements on emplace_back, so the pointers in byName and byType, and
  // the reference a TypeBuilder holds, survive later registrations. A vector would invalidate them
  // when it grows.
  std::deque<TypeInfo> types;  // stable addresses
  std::map<std::string, TypeInfo*> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<std::type_index, EnumInfo> enums;
  std::unordered_map<std::type_index, RecordInfo> records;
};

// Built on the first call, so a registrar in any source file finds it ready, whatever order the
// static initialisers run in.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

// The first member with this value wins. The text belongs to the registry's entry.
const char* EnumInfo::NameOf(int value) const {
  for (auto& [n, v] : members)
    if (v == value) return n.c_str();
  return nullptr;
}

// Matches the exact spelling, case included. On failure `value` is left untouched.
bool EnumInfo::ValueOf(const std::string& n, int* value) const {
  for (auto& [name, v] : members)
    if (name == n) {
      *value = v;
      return true;
    }
  return false;
}

// Looked up at each call, so a shape made before its enumeration was registered still finds it
// later. Null when the enumeration is not registered.
const EnumInfo* ValueShape::Enum() const { return kind == FieldKind::Enum ? registry::FindEnum(cppType) : nullptr; }

std::string ValueShape::Describe() const {
  switch (kind) {
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::Int:
      return "an integer";
    case FieldKind::Float:
      return "a number";
    case FieldKind::String:
      return "a string";
    case FieldKind::Vector2:
      return "a 2-vector";
    case FieldKind::Vector3:
      return "a 3-vector";
    case FieldKind::Quaternion:
      return "a rotation";
    case FieldKind::Color:
      return "a colour";
    case FieldKind::Rect:
      return "a rectangle";
    case FieldKind::LayerMask:
      return "a layer mask";
    case FieldKind::Asset:
      return "an asset";
    case FieldKind::Any:
      return "a value";
    case FieldKind::Record: {
      const RecordInfo* r = registry::FindRecord(cppType);
      return r ? "a " + r->name + " record" : std::string("a record");
    }
    case FieldKind::List:
      // Recurses into the element's shape: a list of floats reads "a list of a number".
      return "a list of " + (element ? element->Describe() : std::string("values"));
    case FieldKind::Enum: {
      const EnumInfo* e = Enum();
      if (!e) return "an enumeration value";
      std::string names;
      // Builds "one of MoveState (Normal, Evade)"; the separator is skipped before the first name.
      for (auto& [n, v] : e->members) names += (names.empty() ? "" : ", ") + n;
      return "one of " + e->name + " (" + names + ")";
    }
    case FieldKind::Ref: {
      // SceneObject is tested for apart, so it is named properly even with no TypeInfo of its own.
      const TypeInfo* t = registry::Find(cppType);
      return std::string("a reference to ") + (t                                ? t->name
                                               : cppType == typeid(SceneObject) ? "SceneObject"
                                                                                : "an object");
    }
  }
  return "a value";
}

// Null both for a type without a base and for a base name that is not registered; either one ends
// the walks below.
const TypeInfo* TypeInfo::Base() const { return baseName.empty() ? nullptr : registry::Find(baseName); }

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  // Starts at the most derived type, so a field there hides one of the same name in a base.
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  // Recursion puts the root type's fields first. A hidden field is listed too, beside the one that
  // hides it. The pointers lead into the types' own vectors, so adding a field to a type can
  // invalidate them.
  if (const TypeInfo* b = Base()) out = b->AllFields();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Compares addresses, so `other` must be the registry's own entry; a copy of it would not match.
  // A type counts as being itself.
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

TypeInfo& registry::Add(TypeInfo info) {
  Registry& r = TheRegistry();
  TypeInfo& stored = r.types.emplace_back(std::move(info));
  // Reads from `stored` because `info` has been moved from. A second type under the same name
  // takes over the map entry, while the earlier one lives on in the deque.
  r.byName[stored.name] = &stored;
  r.byType[stored.cppType] = &stored;
  return stored;
}

const TypeInfo* registry::Find(const std::string& name) {
  auto& m = TheRegistry().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

const TypeInfo* registry::Find(std::type_index type) {
  auto& m = TheRegistry().byType;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}

void registry::AddEnum(std::type_index type, EnumInfo info) { TheRegistry().enums[type] = std::move(info); }

const EnumInfo* registry::FindEnum(std::type_index type) {
  auto& m = TheRegistry().enums;
  auto it = m.find(type);
  return it == m.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> registry::AllTypes() {
  std::vector<const TypeInfo*> out;
  // Comes out sorted by name, since byName is an ordered map.
  for (auto& [n, t] : TheRegistry().byName) out.push_back(t);
  return out;
}

RecordInfo& registry::AddRecord(RecordInfo info) {
  std::type_index type = info.cppType;
  // References to an unordered_map's elements survive rehashing, so the caller can go on filling
  // in the returned record.
  return TheRegistry().records[type] = std::move(info);
}

const RecordInfo* registry::FindRecord(std::type_index type) {
  auto& m = TheRegistry().records;
  auto it = m.find(type);
  return it == m.end() ? nullptr : &it->second;
}

std::string detail::ShortTypeName(const char* qualified) {
  std::string name = qualified;
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}

detail::EnumRegistrar::EnumRegistrar(std::type_index type, const char* name, std::initializer_list<const char*> names) {
  EnumInfo info;
  info.name = ShortTypeName(name);
  int v = 0;
  // Values come from position alone, so the C++ enumerators must run from 0 without gaps, in the
  // same order as the names.
  for (const char* n : names) info.members.emplace_back(n, v++);
  registry::AddEnum(type, std::move(info));
}

bool ValueRange::Holds(const Value& value) const {
  // Both ends are included, and NaN fails both comparisons. With 0 to 10, the Vector3 (1, 2, 11)
  // is refused for its last number; an empty list passes, as do kinds without a numeric test here,
  // such as strings.
  auto in = [this](double x) { return x >= min && x <= max; };
  return std::visit(
      [&](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
          return in(x);
        else if constexpr (std::is_same_v<T, Vector2>)
          return in(x.x) && in(x.y);
        else if constexpr (std::is_same_v<T, Vector3>)
          return in(x.x) && in(x.y) && in(x.z);
        else if constexpr (std::is_same_v<T, ValueList>)
          return std::all_of(x.begin(), x.end(), [this](const Value& item) { return Holds(item); });
        else
          return true;
      },
      value.v);
}

std::string ValueRange::Describe() const { return fmt::format("from {} to {}", min, max); }

// Names what was given, where ValueShape::Describe names what was expected. Vectors, colours and
// assets fall through to "a value".
std::string DescribeValue(const Value& value) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return "null";
        else if constexpr (std::is_same_v<T, bool>)
          return "a boolean";
        else if constexpr (std::is_same_v<T, int>)
          return "an integer";
        else if constexpr (std::is_same_v<T, float>)
          return "a number";
        else if constexpr (std::is_same_v<T, std::string>)
          return "a string";
        else if constexpr (std::is_same_v<T, ValueList>)
          return "a list";
        else if constexpr (std::is_same_v<T, ObjectRefValue>)
          return "a reference";
        else if constexpr (std::is_same_v<T, RecordValue>)
          return "a record";
        else
          return "a value";
      },
      value.v);
}

}  // namespace sg
