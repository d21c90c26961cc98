/*
 * Parses JSON while watching the parser's events, so that duplicate keys and deep nesting are
 * refused and faults can carry a path. PathTracker keeps one frame per open array or object; when
 * it refuses something it throws a Refusal, which ParseStrictJson turns into a JsonFault. The
 * number helpers are separate range checks for values already parsed.
 */
#include "platform/core/StrictJson.h"

#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace sg {

using nlohmann::json;

namespace {

struct Refusal {
  JsonFault fault;
};

// Follows the parser through the document, so a fault can say where it is.
class PathTracker {
 public:
  // An element is counted in its enclosing array before its own frame is pushed, so the path
  // includes the element's index. Returning true keeps the value in the result.
  bool OnEvent(json::parse_event_t event, const json& parsed) {
    using E = json::parse_event_t;
    if (event == E::object_start || event == E::array_start || event == E::value) StartElement();
    switch (event) {
      case E::object_start:
      case E::array_start:
        // Tested before the push: with 128 containers open, the next one is refused.
        if (frames.size() >= static_cast<size_t>(maxJsonNesting))
          throw Refusal{{Path(), "nested deeper than " + std::to_string(maxJsonNesting) + " arrays and objects"}};
        frames.emplace_back().object = event == E::object_start;
        break;
      case E::object_end:
      case E::array_end:
        frames.pop_back();
        break;
      case E::key:
        frames.back().key = parsed.get<std::string>();
        // Each object has its own key set, so the same key in two different objects is fine.
        if (!frames.back().keys.insert(frames.back().key).second)
          throw Refusal{{Path(), "the key \"" + frames.back().key + "\" is written twice in this object"}};
        break;
      case E::value:
        break;
    }
    return true;
  }

  // The path of the value being read when the parser stopped.
  std::string PathOfNextValue() {
    // A number that overflows stops the parser before its value event, so it is counted here. In
    // [1, 1e999] the index stands at 0 after the first element and moves to 1, giving "/1".
    StartElement();
    return Path();
  }

 private:
  struct Frame {
    bool object = false;
    std::string key;
    // Starts at -1 so that the first element becomes 0.
    long index = -1;
    std::unordered_set<std::string> keys;
  };

  void StartElement() {
    if (!frames.empty() && !frames.back().object) ++frames.back().index;
  }

  std::string Path() const {
    std::string path;
    for (const Frame& f : frames) path += "/" + (f.object ? f.key : std::to_string(f.index));
    return path;
  }

  std::vector<Frame> frames;
};

}  // namespace

bool ParseStrictJson(std::istream& in, json& out, JsonFault* fault) {
  PathTracker tracker;
  try {
    out = json::parse(in, [&](int, json::parse_event_t event, json& parsed) { return tracker.OnEvent(event, parsed); });
    return true;
  } catch (const Refusal& r) {
    *fault = r.fault;
  } catch (const json::parse_error& e) {
    *fault = {"", std::string("broken JSON: ") + e.what()};
  } catch (const json::exception& e) {
    // A number beyond a double's range; the library's text names it.
    std::string what = e.what();
    *fault = {tracker.PathOfNextValue(), what.substr(what.find("] ") + 2)};
  }
  // Whatever was parsed before the fault is discarded; the caller gets null.
  out = nullptr;
  return false;
}

bool JsonFloat(const json& j, float* out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // The check is made as a double, before narrowing: 1e39 is finite there but beyond a float. On
  // refusal `out` is untouched.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  *out = static_cast<float>(d);
  return true;
}

bool JsonInt(const json& j, int* out) {
  // Unsigned values are compared as unsigned first, since one above the signed 64-bit range would
  // turn negative if read as int64. 2147483647 passes, 2147483648 does not, and 3.0 is refused
  // because it is stored as a float.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
  } else if (!j.is_number_integer() || j.get<int64_t>() < std::numeric_limits<int>::min() ||
             j.get<int64_t>() > std::numeric_limits<int>::max()) {
    return false;
  }
  *out = static_cast<int>(j.get<int64_t>());
  return true;
}

}  // namespace sg
