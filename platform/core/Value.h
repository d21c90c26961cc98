#pragma once
// A dynamically typed value: what reflection reads from and writes to fields,
// what scene files, scenarios and messages carry.
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace sg {

struct Value;
using ValueList = std::vector<Value>;

// A reference field's value: a possibly destroyed engine object.
struct ObjectRefValue {
  Ref<Object> target;
  bool operator==(const ObjectRefValue& o) const { return target == o.target; }
};

// Shared, immutable-by-convention data (meshes, clips, sounds) held by components.
struct AssetValue {
  std::shared_ptr<void> asset;
  const char* typeName = "";
  std::string name;  // what the asset is called, for traces and dumps
  bool operator==(const AssetValue& o) const { return asset == o.asset; }
};

// A copy of a plain struct (a record), shared once made: what a message carries for an
// attack record or the like, without packing by hand.
struct RecordValue {
  std::shared_ptr<const void> data;
  std::type_index type = typeid(void);
  bool operator==(const RecordValue& o) const { return data == o.data; }
};

struct Value {
  using Variant = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Quaternion, Color, Rect,
                               ObjectRefValue, AssetValue, RecordValue, ValueList>;
  Variant v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(i) {}
  Value(float f) : v(f) {}
  Value(double d) : v(static_cast<float>(d)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(Vector2 x) : v(x) {}
  Value(Vector3 x) : v(x) {}
  Value(Quaternion x) : v(x) {}
  Value(Color x) : v(x) {}
  Value(Rect x) : v(x) {}
  Value(ObjectRefValue x) : v(x) {}
  Value(AssetValue x) : v(std::move(x)) {}
  Value(RecordValue x) : v(std::move(x)) {}
  Value(ValueList x) : v(std::move(x)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(v); }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(v);
  }
  template <class T>
  const T& As() const {
    return std::get<T>(v);
  }
  bool operator==(const Value& o) const { return v == o.v; }
};

}  // namespace sg
