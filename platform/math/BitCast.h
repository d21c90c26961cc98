#pragma once
// std::bit_cast for standard libraries that lack it (libc++ 14, the web build's).
#include <cstring>
#include <type_traits>

namespace sg {

template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace sg
