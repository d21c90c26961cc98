#pragma once
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/Advertisement.h"

namespace sg {

// Ad service outcomes written as JSON, for scenarios and tests:
//   {"service": {"initializes": false},
//    "placements": {"*": {"loadSeconds": 0.2}, "Rewarded_Android": {"completion": "Skipped"}}}
// Service keys: supported, initializes, initializeSeconds. Placement keys: loads, loadSeconds,
// shows, showSeconds, completion (Completed, Skipped, Unknown), clicked. "*" is every placement
// not named. Keys not written keep the service's defaults.
struct AdOutcomes {
  Advertisement::ServiceOutcome service;
  std::optional<Advertisement::PlacementOutcome> anyPlacement;
  std::map<std::string, Advertisement::PlacementOutcome> placements;

  // Fails with "/JSON/path: what" for anything else.
  static bool Read(const nlohmann::json& j, AdOutcomes& out, std::string* error);
  void ApplyTo(Advertisement& ads) const;
};

}  // namespace sg
