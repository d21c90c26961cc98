#pragma once
// The hero with climbing, and what a climbing test watches: the climb events in order, the
// climb states as they change, and the hero's position in the hold's own coordinates.
#include <functional>
#include <string>
#include <vector>

#include <algorithm>
#include "hero/HeroClimb.h"
#include "platform/core/Reflection.h"

namespace sg::test {

struct ClimbWatch {
  std::vector<std::string> events;
  std::vector<HeroClimb::ClimbState> states;  // each change, in order

  void Attach(HeroClimb& climb) {
    climb.doClimbDel.Add([this](const std::string& s) { events.push_back(s); });
  }
  void Note(HeroClimb::ClimbState s) {
    if (states.empty() || states.back() != s) states.push_back(s);
  }
  bool Saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
  // The states in order, by name.
  std::vector<std::string> StateNames() const {
    const EnumInfo* info = registry::FindEnum(typeid(HeroClimb::ClimbState));
    std::vector<std::string> out;
    for (HeroClimb::ClimbState s : states) out.push_back(info->NameOf(static_cast<int>(s)));
    return out;
  }
  // The events without repeats of the one before (HangR and HangL repeat every frame).
  std::vector<std::string> Distinct() const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (out.empty() || out.back() != e) out.push_back(e);
    return out;
  }
};

inline std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

}  // namespace sg::test
