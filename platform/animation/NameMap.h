#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace sg {

// Maps and sets keyed by name that game code can look up with a string literal or a view,
// without building a std::string for every lookup.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

}  // namespace sg
