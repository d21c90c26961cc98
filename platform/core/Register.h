/*
 * Turns C++ members into access by name. A macro defines a static registrar whose constructor
 * stores a TypeInfo or RecordInfo in the registry, then runs the code in the macro's braces
 * through a builder. The builder wraps each member pointer in closures, and these go through
 * Codec<T>, which gives a type's shape and converts it to and from Value. Codec setters write
 * their target only on success; otherwise they return false and, if `error` is given, say what was
 * expected. The closures cast without checking, so a caller must pass an object of the class the
 * entry describes.
 */
#pragma once
// Describing a component class to reflection, once, next to its code:
//
//   SG_COMPONENT(HeroMotor, Behaviour) {
//     t.Field("canMove", &HeroMotor::canMove);
//     t.Method("DoReset", &HeroMotor::DoReset);
//   }
//   SG_ENUM(HeroMotor::MoveState, "Normal", "Evade", ...)   // values 0, 1, ... in order
#include <concepts>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace sg {

// A bit mask of the 32 physics layers.
struct LayerMask {
  // Starts with every layer selected.
  uint32_t value = 0xffffffffu;
  // The range test comes first because shifting a 32-bit value by a negative count, or by 32 or
  // more, is undefined. With value 5 (bits 0 and 2), layer 2 gives 5 >> 2 = 1, so true; layer 1
  // gives 2, whose lowest bit is 0, so false.
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

namespace detail {

// Resolves a reference value to what a field of type T* accepts: the object itself, its
// transform, its owner, or the first component of type T on a referenced object.
template <class T>
T* AdaptRef(Object* target) {
  if (!target) return nullptr;
  // The object itself is preferred; its owner's components are searched only when it is not a T.
  if (T* t = dynamic_cast<T*>(target)) return t;
  if constexpr (std::is_base_of_v<Component, T>) {
    if (auto* o = dynamic_cast<SceneObject*>(target)) return o->GetComponent<T>();
    // A reference to one component can thus fill a field meant for another component on the same
    // object.
    if (auto* c = dynamic_cast<Component*>(target)) return c->Owner().template GetComponent<T>();
  } else if constexpr (std::is_same_v<T, SceneObject>) {
    if (auto* c = dynamic_cast<Component*>(target)) return &c->Owner();
  }
  // Null for a target that is not null means nothing suitable was found; Codec<Ref<T>>::Set
  // reports that as an error.
  return nullptr;
}

}  // namespace detail

// Conversion between C++ field types and Values.
template <class T, class = void>
struct Codec;

// Base for types that a Value holds directly. The kind must match exactly, with no conversion, and
// `what` completes the "expected ..." message.
template <class T>
struct PlainCodec {
  static Value Get(const T& v) { return Value(v); }
  static bool Set(T& out, const Value& v, std::string* error, const char* what) {
    if (!v.Is<T>()) {
      if (error) *error = std::string("expected ") + what;
      return false;
    }
    out = v.As<T>();
    return true;
  }
};

template <>
struct Codec<bool> : PlainCodec<bool> {
  static ValueShape Shape() { return {FieldKind::Bool}; }
  static bool Set(bool& o, const Value& v, std::string* e) { return PlainCodec::Set(o, v, e, "true or false"); }
};
template <>
struct Codec<std::string> : PlainCodec<std::string> {
  static ValueShape Shape() { return {FieldKind::String}; }
  static bool Set(std::string& o, const Value& v, std::string* e) { return PlainCodec::Set(o, v, e, "a string"); }
};
template <>
struct Codec<Vector2> : PlainCodec<Vector2> {
  static ValueShape Shape() { return {FieldKind::Vector2}; }
  static bool Set(Vector2& o, const Value& v, std::string* e) { return PlainCodec::Set(o, v, e, "a 2-vector"); }
};
template <>
struct Codec<Vector3> : PlainCodec<Vector3> {
  static ValueShape Shape() { return {FieldKind::Vector3}; }
  static bool Set(Vector3& o, const Value& v, std::string* e) { return PlainCodec::Set(o, v, e, "a 3-vector"); }
};
template <>
struct Codec<Quaternion> : PlainCodec<Quaternion> {
  static ValueShape Shape() { return {FieldKind::Quaternion}; }
  static bool Set(Quaternion& o, const Value& v, std::string* e) {
    if (v.Is<Vector3>()) {  // Euler angles are accepted for rotations
      o = Euler(v.As<Vector3>());
      return true;
    }
    // Get yields a Quaternion, so a value read from a field comes back through this exact match
    // and not through Euler angles.
    return PlainCodec::Set(o, v, e, "a rotation");
  }
};
template <>
struct Codec<Color> : PlainCodec<Color> {
  static ValueShape Shape() { return {FieldKind::Color}; }
  static bool Set(Color& o, const Value& v, std::string* e) { return PlainCodec::Set(o, v, e, "a colour"); }
};
template <>
struct Codec<Rect> : PlainCodec<Rect> {
  static ValueShape Shape() { return {FieldKind::Rect}; }
  static bool Set(Rect& o, const Value& v, std::string* e) { return PlainCodec::Set(o, v, e, "a rectangle"); }
};

template <>
struct Codec<int> {
  static ValueShape Shape() { return {FieldKind::Int}; }
  static Value Get(int v) { return Value(v); }
  // Takes integers alone: a float is refused even when it is whole, so nothing is rounded
  // silently.
  static bool Set(int& o, const Value& v, std::string* e) {
    if (v.Is<int>()) {
      o = v.As<int>();
      return true;
    }
    if (e) *e = "expected an integer";
    return false;
  }
};

template <>
struct Codec<float> {
  static ValueShape Shape() { return {FieldKind::Float}; }
  static Value Get(float v) { return Value(v); }
  // Whole numbers are widened, so an int 3 is stored as 3.0f. Beyond 2^24 a float cannot hold
  // every integer, and the stored value may be rounded.
  static bool Set(float& o, const Value& v, std::string* e) {
    if (v.Is<float>())
      o = v.As<float>();
    else if (v.Is<int>())
      o = static_cast<float>(v.As<int>());
    else {
      if (e) *e = "expected a number";
      return false;
    }
    return true;
  }
};

template <>
struct Codec<LayerMask> {
  static ValueShape Shape() { return {FieldKind::LayerMask}; }
  // The bits travel as a signed int: a mask of all layers becomes -1, and the cast in Set turns it
  // back into the same 32 bits.
  static Value Get(LayerMask m) { return Value(static_cast<int>(m.value)); }
  static bool Set(LayerMask& o, const Value& v, std::string* e) {
    if (v.Is<int>()) {
      o.value = static_cast<uint32_t>(v.As<int>());
      return true;
    }
    if (v.Is<ValueList>()) {  // a list of layer numbers
      // Collected aside, so a bad item leaves the field as it was. The list [0, 3] gives 1 | 8 =
      // 9, and an empty list selects no layer.
      uint32_t mask = 0;
      for (const Value& x : v.As<ValueList>()) {
        // Is<int> must come before As<int>, and the range test keeps the shift below defined.
        if (!x.Is<int>() || x.As<int>() < 0 || x.As<int>() > 31) {
          if (e) *e = "expected layer numbers 0 to 31";
          return false;
        }
        mask |= 1u << x.As<int>();
      }
      o.value = mask;
      return true;
    }
    if (e) *e = "expected a layer mask (an integer or a list of layers)";
    return false;
  }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static ValueShape Shape() { return {FieldKind::Enum, typeid(E)}; }
  // Gives the number, not the name; the integer branch of Set is what lets this value be stored
  // again.
  static Value Get(E v) { return Value(static_cast<int>(v)); }
  static bool Set(E& o, const Value& v, std::string* e) {
    // Looked up on each call, so the enumeration may be registered after the field that uses it.
    // Null when there is no SG_ENUM for E.
    const EnumInfo* info = registry::FindEnum(typeid(E));
    int value = 0;
    if (v.Is<std::string>() && info && info->ValueOf(v.As<std::string>(), &value)) {
      o = static_cast<E>(value);
      return true;
    }
    // With names registered, a number must belong to one of them: for "Normal", "Evade", 1 is
    // accepted and 2 refused. Without registration any integer passes, while strings are refused.
    if (v.Is<int>() && (!info || info->NameOf(v.As<int>()))) {
      o = static_cast<E>(v.As<int>());
      return true;
    }
    if (e) *e = "expected " + Shape().Describe();
    return false;
  }
};

template <class T>
struct Codec<Ref<T>> {
  static ValueShape Shape() { return {FieldKind::Ref, typeid(T)}; }
  static Value Get(const Ref<T>& r) { return Value(ObjectRefValue{Ref<Object>(static_cast<Object*>(r.Get()))}); }
  static bool Set(Ref<T>& o, const Value& v, std::string* e) {
    // An empty value clears the reference and counts as success.
    if (v.IsEmpty()) {
      o = nullptr;
      return true;
    }
    if (!v.Is<ObjectRefValue>()) {
      if (e) *e = "expected " + Shape().Describe();
      return false;
    }
    Object* target = v.As<ObjectRefValue>().target.Get();
    T* t = detail::AdaptRef<T>(target);
    // A reference whose target is null clears the field like an empty value; only a live target
    // that cannot be adapted to T is an error.
    if (target && !t) {
      if (e) *e = "expected " + Shape().Describe() + ", but the target has none";
      return false;
    }
    o = t;
    return true;
  }
};

// Any asset class can be a field if it has a static assetTypeName, as Prefab does.
template <class A>
struct Codec<std::shared_ptr<A>> {
  static ValueShape Shape() { return {FieldKind::Asset, typeid(A)}; }
  static Value Get(const std::shared_ptr<A>& a) {
    std::string name;
    if (a) {
      // Takes a public `name` field if there is one, else a Name() method. Prefab's field is
      // private, so the first test fails for it and Name() is used. An asset with neither, or a
      // null pointer, gets an empty name.
      if constexpr (requires { a->name; })
        name = a->name;
      else if constexpr (requires { a->Name(); })
        name = a->Name();
    }
    return Value(AssetValue{a, A::assetTypeName, std::move(name)});
  }
  static bool Set(std::shared_ptr<A>& o, const Value& v, std::string* e) {
    if (v.IsEmpty()) {
      o.reset();
      return true;
    }
    // Compares the text, not the pointers. This tag is the sole check before the unchecked cast
    // below, so two asset classes must not share an assetTypeName.
    if (v.Is<AssetValue>() && std::string(v.As<AssetValue>().typeName) == A::assetTypeName) {
      o = std::static_pointer_cast<A>(v.As<AssetValue>().asset);
      return true;
    }
    if (e) *e = std::string("expected a ") + A::assetTypeName;
    return false;
  }
};

template <class X>
struct Codec<std::vector<X>> {
  static ValueShape Shape() {
    ValueShape s{FieldKind::List};
    // Carries the item's shape along, so that Describe can say what the list holds.
    s.element = std::make_shared<ValueShape>(Codec<X>::Shape());
    return s;
  }
  static Value Get(const std::vector<X>& list) {
    ValueList out;
    out.reserve(list.size());
    for (const X& x : list) out.push_back(Codec<X>::Get(x));
    return Value(std::move(out));
  }
  static bool Set(std::vector<X>& o, const Value& v, std::string* e) {
    if (!v.Is<ValueList>()) {
      if (e) *e = "expected a list";
      return false;
    }
    // Filled aside and moved in at the end, so one bad item leaves the whole field unchanged.
    std::vector<X> out;
    for (const Value& item : v.As<ValueList>()) {
      X x{};
      if (!Codec<X>::Set(x, item, e)) {
        // Each earlier item has been pushed, so out.size() is the failing item's index, counted
        // from 0: the third gives "list item 2: ...". Nested lists put one such prefix before
        // another.
        if (e) *e = "list item " + std::to_string(out.size()) + ": " + *e;
        return false;
      }
      out.push_back(std::move(x));
    }
    o = std::move(out);
    return true;
  }
};

// A value of any kind, kept as it came (a binding's arguments): the method it is passed to converts it.
template <>
struct Codec<Value> {
  static ValueShape Shape() { return {FieldKind::Any}; }
  static Value Get(const Value& v) { return v; }
  // Cannot fail, and takes an empty value too; a wrong kind shows up later, when the value is
  // converted for a method's parameter.
  static bool Set(Value& o, const Value& v, std::string*) {
    o = v;
    return true;
  }
};

// Plain structs (aggregates) pass whole, as a shared copy.
template <class T>
concept RecordType =
    std::is_class_v<T> && std::is_aggregate_v<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>;

template <class T>
struct Codec<T, std::enable_if_t<RecordType<T>>> {
  // This is a partial specialisation, so an aggregate with a full one above, such as LayerMask,
  // uses that and does not become a record.
  static ValueShape Shape() { return {FieldKind::Record, typeid(T)}; }
  // Makes a copy, so later changes to the field do not show in the Value.
  static Value Get(const T& v) { return Value(RecordValue{std::make_shared<const T>(v), typeid(T)}); }
  static bool Set(T& o, const Value& v, std::string* e) {
    // The data is held as a void pointer, so the type must be exactly T before the cast, and a
    // record without data is refused.
    if (v.Is<RecordValue>() && v.As<RecordValue>().type == typeid(T) && v.As<RecordValue>().data) {
      o = *static_cast<const T*>(v.As<RecordValue>().data.get());
      return true;
    }
    if (e) *e = "expected " + Shape().Describe();
    return false;
  }
};

// Any reflected C++ value as a Value: ToValue(3), ToValue(attackData), ToValue(Ref<Camera>(cam)).
template <class T>
Value ToValue(const T& x) {
  return Codec<T>::Get(x);
}

template <class C>
class TypeBuilder {
 public:
  // Refers to the registry's stored entry, so whatever is described lands there directly.
  explicit TypeBuilder(TypeInfo& info) : info(info) {}

  // A public data field: loaded from scenes, copied by instantiate, traced.
  template <class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    FieldInfo f;
    f.name = name;
    f.shape = Codec<F>::Shape();
    // The closure keeps only the member pointer; the object comes with each call and must be a C,
    // since static_cast does not check.
    f.get = [member](const Component& c) { return Codec<F>::Get(static_cast<const C&>(c).*member); };
    f.set = [member](Component& c, const Value& v, std::string* e) {
      return Codec<F>::Set(static_cast<C&>(c).*member, v, e);
    };
    info.fields.push_back(std::move(f));
    return *this;
  }

  // The sane values of the field declared last (see ValueRange).
  TypeBuilder& Range(double min, double max) {
    // Must follow a Field, State or Property call, because back() on an empty vector is undefined.
    // The range is only stored: `set` does not test it, so a caller that wants the bounds kept has
    // to call ValueRange::Holds.
    info.fields.back().range = ValueRange{min, max};
    return *this;
  }

  // State that is traced and can be set by name, but is not part of what a scene stores.
  template <class F>
  TypeBuilder& State(const char* name, F C::*member) {
    Field(name, member);
    // Relies on Field having just appended the entry.
    info.fields.back().serialized = false;
    return *this;
  }

  // A property through accessors; without a setter it is read-only (traced, never loaded).
  template <class F>
  TypeBuilder& Property(const char* name, F (C::*getter)() const, void (C::*setter)(const F&) = nullptr,
                        bool serialized = true) {
    return PropertyImpl<F>(name, getter, setter, serialized);
  }
  // For setters that take their argument by value. The setter has no default here, so a call with
  // just a getter picks the overload above instead of being ambiguous.
  template <class F>
  TypeBuilder& Property(const char* name, F (C::*getter)() const, void (C::*setter)(F), bool serialized = true) {
    return PropertyImpl<F>(name, getter, setter, serialized);
  }

  // A method callable by name (scheduled calls, messages, widget bindings, scenarios), with
  // any number of reflected parameters; a result is dropped.
  template <class R, class... A>
  TypeBuilder& Method(const char* name, R (C::*method)(A...)) {
    // Parameter types lose const and reference, because the converted arguments live in a local
    // tuple. Const methods do not match the R (C::*)(A...) signature.
    MethodInfo m;
    m.name = name;
    (m.parameters.push_back(Codec<std::remove_cvref_t<A>>::Shape()), ...);
    using Values = std::tuple<std::remove_cvref_t<A>...>;
    m.call = [method](Component& c, const ValueList& arguments, std::string* e) {
      // Value-initialised before conversion, so each parameter type needs a default constructor.
      Values values{};
      // Every argument is converted before the call, so the method does not run when a later
      // argument is wrong.
      if (!Convert(values, arguments, e, std::index_sequence_for<A...>{})) return false;
      // The tuple's elements are passed as lvalues, so a parameter of type T& binds, but what the
      // method writes to it is lost with the tuple.
      std::apply([&](auto&... x) { (static_cast<C&>(c).*method)(x...); }, values);
      return true;
    };
    // Runs the same Convert on a tuple that is thrown away, so its answer and its messages agree
    // with `call`, and no component is needed.
    m.accepts = [](const ValueList& arguments, std::string* e) {
      Values values{};
      return Convert(values, arguments, e, std::index_sequence_for<A...>{});
    };
    info.methods.push_back(std::move(m));
    return *this;
  }

  // The scene loader's test of a loaded component (see TypeInfo::check).
  TypeBuilder& Check(bool (C::*check)(std::string* error) const) {
    // There is one slot per type, so a second Check replaces the first.
    info.check = [check](const Component& c, std::string* e) { return (static_cast<const C&>(c).*check)(e); };
    return *this;
  }

 private:
  template <class F, class G, class S>
  TypeBuilder& PropertyImpl(const char* name, G getter, S setter, bool serialized) {
    using V = std::remove_cvref_t<F>;
    FieldInfo f;
    f.name = name;
    f.shape = Codec<V>::Shape();
    f.readOnly = setter == nullptr;
    // Without a setter this is false whatever the caller passed, as there would be no way to load
    // the value.
    f.serialized = serialized && setter != nullptr;
    f.get = [getter](const Component& c) { return Codec<V>::Get((static_cast<const C&>(c).*getter)()); };
    // For a read-only property `set` stays an empty std::function, and calling that throws; test
    // readOnly first.
    if (setter)
      f.set = [setter](Component& c, const Value& v, std::string* e) {
        // Converted into a local, so the setter runs only with a value of the right shape.
        V x{};
        if (!Codec<V>::Set(x, v, e)) return false;
        (static_cast<C&>(c).*setter)(x);
        return true;
      };
    info.fields.push_back(std::move(f));
    return *this;
  }
  // Converts the arguments into `values`, one per parameter.
  template <class... X, size_t... I>
  static bool Convert(std::tuple<X...>& values, const ValueList& arguments, std::string* e, std::index_sequence<I...>) {
    // The count must match exactly, as C++ default arguments are not visible through a method
    // pointer. One argument for a method of two gives "takes 2 arguments, given 1".
    if (arguments.size() != sizeof...(X)) {
      if (e)
        *e = fmt::format("takes {} argument{}, given {}", sizeof...(X), sizeof...(X) == 1 ? "" : "s", arguments.size());
      return false;
    }
    // The fold below runs left to right and cannot break off, so after a failure this flag makes
    // the remaining steps return at once. The error therefore describes the first bad argument.
    bool ok = true;
    // Unused when the method has no parameters, since the fold is then empty.
    [[maybe_unused]] auto convert = [&](auto& out, size_t i) {
      if (!ok) return;
      using V = std::remove_cvref_t<decltype(out)>;
      if (!Codec<V>::Set(out, arguments[i], e)) {
        ok = false;
        // The position is added, counted from 1, only where there is more than one parameter:
        // "argument 2: expected a number".
        if (e && sizeof...(X) > 1) *e = fmt::format("argument {}: {}", i + 1, *e);
      }
    };
    (convert(std::get<I>(values), I), ...);
    return ok;
  }

  TypeInfo& info;
};

// Describes a plain struct's fields, so that files and traces can write it (see SG_RECORD).
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info(info) {}
  template <class F>
  RecordBuilder& Field(const char* name, F R::*member) {
    RecordFieldInfo f;
    f.name = name;
    f.shape = Codec<F>::Shape();
    // The record arrives as a void pointer with no type to check, so the caller must pass one that
    // points to an R.
    f.get = [member](const void* r) { return Codec<F>::Get(static_cast<const R*>(r)->*member); };
    f.set = [member](void* r, const Value& v, std::string* e) {
      return Codec<F>::Set(static_cast<R*>(r)->*member, v, e);
    };
    info.fields.push_back(std::move(f));
    return *this;
  }

 private:
  RecordInfo& info;
};

namespace detail {

// A hook counts as defined when the class (or a base below Behaviour) declares it.
template <class C>
uint32_t HooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, C>) {
    return 0;
  } else {
    uint32_t h = 0;
    // &C::Update has the type of the class that declares it: void (Behaviour::*)() when merely
    // inherited, void (HeroMotor::*)() when HeroMotor declares its own. An empty override still
    // sets the bit. Taking the address requires the hook to be accessible here and not overloaded
    // in C.
    if (!std::is_same_v<decltype(&C::Update), void (Behaviour::*)()>) h |= HookUpdate;
    if (!std::is_same_v<decltype(&C::FixedUpdate), void (Behaviour::*)()>) h |= HookFixedUpdate;
    if (!std::is_same_v<decltype(&C::LateUpdate), void (Behaviour::*)()>) h |= HookLateUpdate;
    if (!std::is_same_v<decltype(&C::OnGUI), void (Behaviour::*)()>) h |= HookOnGUI;
    if (!std::is_same_v<decltype(&C::OnSceneLoaded), void (Behaviour::*)(const std::string&, int)>)
      h |= HookSceneLoaded;
    return h;
  }
}

template <class C>
struct Registrar {
  Registrar(const char* name, const char* base, void (*describe)(TypeBuilder<C>&)) {
    TypeInfo info;
    info.name = name;
    info.baseName = base;
    info.cppType = typeid(C);
    // For an abstract class, or one without a default constructor, `create` stays empty, so test
    // it before calling.
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
      info.create = [] { return std::unique_ptr<Component>(new C()); };
    info.hooks = HooksOf<C>();
    // Added first and described afterwards: `info` has been moved from, and the builder must write
    // to the stored entry.
    TypeInfo& added = registry::Add(std::move(info));
    TypeBuilder<C> builder(added);
    describe(builder);
  }
};

struct EnumRegistrar {
  EnumRegistrar(std::type_index type, const char* name, std::initializer_list<const char*> names);
};

std::string ShortTypeName(const char* qualified);  // "ai::AttackData" -> "AttackData"

template <class R>
struct RecordRegistrar {
  RecordRegistrar(const char* name, void (*describe)(RecordBuilder<R>&)) {
    // Stops the build with a readable message when the struct has, say, a constructor of its own
    // and so is no aggregate.
    static_assert(RecordType<R>, "a record is a plain struct (an aggregate) with defaults");
    RecordInfo info;
    info.name = ShortTypeName(name);
    info.cppType = typeid(R);
    // The shared_ptr<void> keeps the deleter made for R, so R's destructor still runs.
    info.create = [] { return std::static_pointer_cast<void>(std::make_shared<R>()); };
    RecordInfo& added = registry::AddRecord(std::move(info));
    RecordBuilder<R> builder(added);
    describe(builder);
  }
};

}  // namespace detail

// Operands of ## are not macro-expanded, so the outer macro is needed to turn __LINE__ into its
// number first. All uses inside one expansion see the same line and agree on the name, and two
// registrations of the same kind cannot share a line.
#define SG_CONCAT_INNER(a, b) a##b
#define SG_CONCAT(a, b) SG_CONCAT_INNER(a, b)

// Registers component class TYPE (a plain identifier or a qualified name) with base BASE
// ("" for none); the braces that follow describe its fields and methods through `t`.
#define SG_COMPONENT_NAMED(TYPE, NAME, BASE)                                                                       \
  static void SG_CONCAT(sgDescribe_, __LINE__)(::sg::TypeBuilder<TYPE> & t);                                       \
  static const ::sg::detail::Registrar<TYPE> SG_CONCAT(sgRegistrar_, __LINE__)(NAME, BASE,                         \
                                                                               &SG_CONCAT(sgDescribe_, __LINE__)); \
  static void SG_CONCAT(sgDescribe_, __LINE__)([[maybe_unused]] ::sg::TypeBuilder<TYPE> & t)
// Both names are the text of the arguments as written, not shortened like those of enumerations
// and records. BASE must therefore be spelled just as the base class was registered, or
// TypeInfo::Base will not find it.
#define SG_COMPONENT(TYPE, BASE) SG_COMPONENT_NAMED(TYPE, #TYPE, #BASE)

// Registers a plain struct as a record; the braces that follow name its fields through `r`:
//   SG_RECORD(AttackData) { r.Field("damage", &AttackData::damage); }
// Unregistered aggregates still pass through messages; registered ones can also be written in
// files ({"damage": 5}) and show field by field in traces.
#define SG_RECORD(TYPE)                                                              \
  static void SG_CONCAT(sgDescribeRecord_, __LINE__)(::sg::RecordBuilder<TYPE> & r); \
  static const ::sg::detail::RecordRegistrar<TYPE> SG_CONCAT(sgRecord_, __LINE__)(   \
      #TYPE, &SG_CONCAT(sgDescribeRecord_, __LINE__));                               \
  static void SG_CONCAT(sgDescribeRecord_, __LINE__)([[maybe_unused]] ::sg::RecordBuilder<TYPE> & r)

// Registers an enumeration's member names; values count up from 0 in the order given.
#define SG_ENUM(TYPE, ...) \
  static const ::sg::detail::EnumRegistrar SG_CONCAT(sgEnum_, __LINE__)(typeid(TYPE), #TYPE, {__VA_ARGS__})

}  // namespace sg
