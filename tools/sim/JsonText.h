#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace sg::sim {

// One line with a space after each colon and comma: {"frame": 0, "pos": [0.0, 1.0, 0.0]}.
std::string InlineJson(const nlohmann::ordered_json& j);

// Indented by two spaces per level, with lists that hold no lists or objects kept on one line.
std::string PrettyJson(const nlohmann::ordered_json& j);

}  // namespace sg::sim
