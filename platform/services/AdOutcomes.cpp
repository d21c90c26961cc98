/*
 * Reads ad outcomes from strict JSON and hands them to the ad service. The helpers throw a Fault
 * holding the JSON path and the complaint, and Read alone catches it and turns it into the error
 * text. ApplyTo then copies what was read into an Advertisement, whose calls take their results
 * from it.
 */
#include "platform/services/AdOutcomes.h"

#include "platform/core/StrictJson.h"

namespace sg {
namespace {

using nlohmann::json;

struct Fault {
  std::string path, what;
};

// Refuses any key outside the list, so a misspelt setting is an error instead of a silent default.
void Keys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
  if (!j.is_object()) throw Fault{path, "expected an object"};
  for (auto& item : j.items()) {
    bool known = false;
    for (const char* k : allowed) known = known || item.key() == k;
    if (!known) {
      std::string names;
      for (const char* k : allowed) names += (names.empty() ? "" : ", ") + std::string(k);
      throw Fault{path + "/" + item.key(), "unknown key (" + names + ")"};
    }
  }
}

// An absent key leaves `out` as it was, which is how defaults survive; Seconds does the same.
void Flag(const json& j, const char* key, const std::string& path, bool& out) {
  if (!j.contains(key)) return;
  if (!j[key].is_boolean()) throw Fault{path + "/" + key, "expected true or false"};
  out = j[key].get<bool>();
}

void Seconds(const json& j, const char* key, const std::string& path, float& out) {
  if (!j.contains(key)) return;
  if (!JsonFloat(j[key], &out) || out < 0)
    throw Fault{path + "/" + key, "expected seconds, 0 or more (within a float's range)"};
}

// Starts from the struct's defaults, not from "*": with "*" at loadSeconds 0.2 and a named
// placement that sets only clicked, the named one still loads in 1 second.
Advertisement::PlacementOutcome Placement(const json& j, const std::string& path) {
  Keys(j, path, {"loads", "loadSeconds", "shows", "showSeconds", "completion", "clicked"});
  Advertisement::PlacementOutcome o;
  Flag(j, "loads", path, o.loads);
  Seconds(j, "loadSeconds", path, o.loadSeconds);
  Flag(j, "shows", path, o.shows);
  Seconds(j, "showSeconds", path, o.showSeconds);
  Flag(j, "clicked", path, o.clicked);
  if (j.contains("completion")) {
    const json& c = j["completion"];
    bool found = false;
    // Matches the exact names ToString gives, so "completed" in lower case is refused.
    for (auto s : {AdsShowCompletionState::Completed, AdsShowCompletionState::Skipped, AdsShowCompletionState::Unknown})
      if (c.is_string() && c.get<std::string>() == ToString(s)) {
        o.completion = s;
        found = true;
      }
    if (!found) throw Fault{path + "/completion", "expected Completed, Skipped or Unknown"};
  }
  return o;
}

}  // namespace

// Writes into `out` as it goes, so fields read before a fault keep their new values. An
// initializeSeconds of -1 gives "/service/initializeSeconds: expected seconds, ...".
bool AdOutcomes::Read(const json& j, AdOutcomes& out, std::string* error) {
  try {
    Keys(j, "", {"service", "placements"});
    if (j.contains("service")) {
      const json& s = j["service"];
      Keys(s, "/service", {"supported", "initializes", "initializeSeconds"});
      Flag(s, "supported", "/service", out.service.supported);
      Flag(s, "initializes", "/service", out.service.initializes);
      Seconds(s, "initializeSeconds", "/service", out.service.initializeSeconds);
    }
    if (j.contains("placements")) {
      if (!j["placements"].is_object()) throw Fault{"/placements", "expected {\"PLACEMENT\" or \"*\": {...}}"};
      for (auto& item : j["placements"].items()) {
        Advertisement::PlacementOutcome o = Placement(item.value(), "/placements/" + item.key());
        if (item.key() == "*")
          out.anyPlacement = o;
        else
          out.placements[item.key()] = o;
      }
    }
  } catch (const Fault& f) {
    if (error) *error = f.path + ": " + f.what;
    return false;
  }
  return true;
}

// The service outcome is set even if the JSON had no "service" key; placements set on `ads`
// earlier and not named here stay.
void AdOutcomes::ApplyTo(Advertisement& ads) const {
  ads.SetOutcome(service);
  if (anyPlacement) ads.SetOutcome(*anyPlacement);
  for (const auto& [id, o] : placements) ads.SetOutcome(id, o);
}

}  // namespace sg
