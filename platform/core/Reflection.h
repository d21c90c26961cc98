#pragma once
// One description per component class: name, base, fields with their defaults,
// methods callable by name, hooks it defines. Everything that works by name uses it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Value.h"

namespace sg {

class Component;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Quaternion,
  Color,
  Rect,
  Enum,
  LayerMask,
  Ref,
  Asset,
  List,
  Record,  // a registered plain struct (SG_RECORD), passed whole
  Any      // whatever a file writes: true/false, a number, a string, a reference; bindings' arguments
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> members;
  const char* NameOf(int value) const;  // null for a value with no name
  bool ValueOf(const std::string& name, int* value) const;
};

// The static shape of a field's values: kind, and for enums, references, assets and lists what they hold.
struct ValueShape {
  ValueShape(FieldKind k = FieldKind::Int, std::type_index type = typeid(void)) : kind(k), cppType(type) {}
  FieldKind kind;
  std::type_index cppType;                    // enum type, reference target type or asset type
  std::shared_ptr<const ValueShape> element;  // lists
  std::string Describe() const;               // for error messages: "a float", "a reference to Camera", ...
  const EnumInfo* Enum() const;
};

// The sane values of a number field (of each number of a vector or a list), declared with the
// field: `t.Field("radius", &Ball::radius).Range(0, maxLength)`. Loading refuses others.
struct ValueRange {
  double min, max;
  bool Holds(const Value& value) const;
  std::string Describe() const;  // "from 0 to 10000"
};
// Shared bounds for ranges: far beyond anything a level holds, far below what would overflow a
// float once scaled, squared or summed.
constexpr double maxLength = 10000;  // metres (sizes, radii, heights)
constexpr double maxCount = 100000;  // particles, bursts
constexpr double maxFontSize = 512;  // pixels

struct FieldInfo {
  std::string name;
  ValueShape shape;
  std::optional<ValueRange> range;
  bool readOnly = false;   // a property without a setter: traced, never loaded
  bool serialized = true;  // loaded from scenes and copied by instantiate
  std::function<Value(const Component&)> get;
  // Converts and stores; on a value of the wrong shape returns false and says what was expected.
  std::function<bool(Component&, const Value&, std::string* error)> set;
};

struct MethodInfo {
  std::string name;
  std::vector<ValueShape> parameters;
  size_t Arity() const { return parameters.size(); }
  // Converts each argument to its parameter and calls; a wrong count or shape returns false
  // with what was expected, and calls nothing.
  std::function<bool(Component&, const ValueList& arguments, std::string* error)> call;
  // Whether `call` would take these arguments, without calling.
  std::function<bool(const ValueList& arguments, std::string* error)> accepts;
};

// A plain struct registered with SG_RECORD: its name and fields, so that files and traces can
// write it. Any aggregate passes through messages and method calls as a record even unregistered.
struct RecordFieldInfo {
  std::string name;
  ValueShape shape;
  std::function<Value(const void* record)> get;
  std::function<bool(void* record, const Value&, std::string* error)> set;
};
struct RecordInfo {
  std::string name;
  std::type_index cppType = typeid(void);
  std::function<std::shared_ptr<void>()> create;  // a default-initialised record
  std::vector<RecordFieldInfo> fields;
};

enum Hook : uint32_t {
  HookUpdate = 1u << 0,
  HookFixedUpdate = 1u << 1,
  HookLateUpdate = 1u << 2,
  HookOnGUI = 1u << 3,
  HookSceneLoaded = 1u << 4,
};

struct TypeInfo {
  std::string name;
  std::string baseName;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;                       // own fields, in declaration order
  std::vector<MethodInfo> methods;
  uint32_t hooks = 0;
  // Run by the scene loader once every field of a loaded component is set: a configuration
  // the component cannot work with fails the load with this message (a binding to no method).
  std::function<bool(const Component&, std::string* error)> check;

  const TypeInfo* Base() const;
  // Searches this type, then its bases.
  const FieldInfo* FindField(const std::string& name) const;
  const MethodInfo* FindMethod(const std::string& name) const;
  // Every field, base types' first.
  std::vector<const FieldInfo*> AllFields() const;
  bool IsA(const TypeInfo& other) const;
};

namespace registry {
TypeInfo& Add(TypeInfo info);
const TypeInfo* Find(const std::string& name);
const TypeInfo* Find(std::type_index type);
void AddEnum(std::type_index type, EnumInfo info);
const EnumInfo* FindEnum(std::type_index type);
std::vector<const TypeInfo*> AllTypes();
RecordInfo& AddRecord(RecordInfo info);
const RecordInfo* FindRecord(std::type_index type);
}  // namespace registry

std::string DescribeValue(const Value& value);  // "a number", "a string", ... for errors

}  // namespace sg
