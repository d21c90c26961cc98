#include "tools/sim/JsonText.h"

#include <fmt/format.h>

#include <cmath>

namespace sg::sim {

using nlohmann::ordered_json;

namespace {

// Text from the game may not be valid UTF-8; it is written with replacement characters, not refused.
// The game's numbers are 32-bit floats: each is written as the shortest decimal that reads back as the
// same float ("0.42"), which the library's double printer does not always find.
std::string Scalar(const ordered_json& j) {
  if (j.is_number_float()) {
    float f = static_cast<float>(j.get<double>());
    if (!std::isfinite(f)) return "null";
    std::string text = fmt::format("{}", f);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
  }
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

bool Flat(const ordered_json& j) {
  if (j.is_object()) return false;
  if (j.is_array())
    for (const ordered_json& x : j)
      if (x.is_structured()) return false;
  return true;
}

// depth < 0 writes everything on one line.
void Write(const ordered_json& j, int depth, std::string& out) {
  if (!j.is_structured()) {
    out += Scalar(j);
    return;
  }
  bool multiline = depth >= 0 && !Flat(j) && !j.empty();
  auto breakLine = [&](int level) {
    if (multiline) out += '\n' + std::string(2 * static_cast<size_t>(level), ' ');
  };
  int inner = depth < 0 ? depth : depth + 1;
  const char* separator = multiline ? "," : ", ";
  out += j.is_object() ? '{' : '[';
  bool first = true;
  for (auto& [key, value] : j.items()) {
    if (!first) out += separator;
    first = false;
    breakLine(inner);
    if (j.is_object()) out += Scalar(key) + ": ";
    Write(value, inner, out);
  }
  breakLine(depth);
  out += j.is_object() ? '}' : ']';
}

}  // namespace

std::string InlineJson(const ordered_json& j) {
  std::string out;
  Write(j, -1, out);
  return out;
}

std::string PrettyJson(const ordered_json& j) {
  std::string out;
  Write(j, 0, out);
  return out;
}

}  // namespace sg::sim
