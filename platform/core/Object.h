#pragma once
// Every engine object (scene objects and components) owns a slot in one handle table,
// so weak references can tell, in O(1), whether their target still exists.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sg {

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint32_t HandleIndex() const { return handleIndex; }
  uint32_t HandleGeneration() const { return handleGeneration; }

 private:
  uint32_t handleIndex;
  uint32_t handleGeneration;
};

namespace handles {
// The live object in a slot, or null when that generation has been destroyed.
Object* Resolve(uint32_t index, uint32_t generation);
}  // namespace handles

// A weak reference: reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) {
      index = target->HandleIndex();
      generation = target->HandleGeneration();
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    if (generation == 0) return nullptr;
    return static_cast<T*>(handles::Resolve(index, generation));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
};

}  // namespace sg
