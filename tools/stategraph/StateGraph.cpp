/*
 * Renders the AI agents below a scene object as indented text, reading their components through
 * reflection and changing nothing. Describe joins the blocks that DescribeAgent builds: the start
 * state, the agent-wide triggers, then each state with its triggers and its own links. For any
 * component, Settings gathers the plain values and StateRefs the links to states, so a new field
 * on a trigger or state class can show up without changes here.
 */
#include "tools/stategraph/StateGraph.h"

#include <fmt/format.h>

#include "ai/core/AIBehaviors.h"
#include "ai/core/BaseState.h"
#include "ai/core/BaseTrigger.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneObject.h"

namespace sg::stategraph {
namespace {

// An unset reference is shown as "(none)", so a trigger that leads nowhere stays visible in the
// output.
std::string StateName(const Ref<BaseState>& state) { return state ? state->name : "(none)"; }

// Gives "" for any other kind of value, which Settings takes as a sign to leave the field out.
// Floats lose trailing zeros: 2.0 prints as 2.
std::string ScalarText(const Value& value, const ValueShape& shape) {
  if (value.Is<bool>()) return value.As<bool>() ? "true" : "false";
  if (value.Is<float>()) return fmt::format("{:g}", value.As<float>());
  if (value.Is<std::string>()) return fmt::format("\"{}\"", value.As<std::string>());
  if (value.Is<int>()) {
    // A number the enumeration has no name for falls through and prints as digits.
    if (const EnumInfo* e = shape.Enum())
      if (const char* name = e->NameOf(value.As<int>())) return name;
    return std::to_string(value.As<int>());
  }
  return "";
}

// The scalar settings that differ from the class's defaults: what makes this trigger or state
// this one ("distanceThreshold 2"), without the wiring.
std::string Settings(const Component& c) {
  const TypeInfo& type = c.Type();
  // Without a factory there is no default instance to compare with, so no settings are listed.
  if (!type.create) return "";
  std::unique_ptr<Component> defaults = type.create();
  std::string out;
  for (const FieldInfo* f : type.AllFields()) {
    // The name and the inversion are left out because DescribeAgent and TriggerText print them in
    // places of their own.
    if (!f->serialized || f->name == "name" || f->name == "invertResult") continue;
    Value value = f->get(c);
    if (value == f->get(*defaults)) continue;
    std::string text = ScalarText(value, f->shape);
    if (!text.empty()) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", f->name, text);
  }
  return out;
}

// A component's references to states, by field, but for the one that names where it leads.
std::vector<std::pair<std::string, const BaseState*>> StateRefs(const Component& c) {
  std::vector<std::pair<std::string, const BaseState*>> refs;
  for (const FieldInfo* f : c.Type().AllFields()) {
    // AppendTriggers prints this one after the arrow. On a component that is not a trigger, a
    // field of the same name is still listed.
    if (f->name == "transitionState" && dynamic_cast<const BaseTrigger*>(&c)) continue;
    Value value = f->get(c);
    if (!value.Is<ObjectRefValue>()) continue;
    // The cast drops references to other kinds of object, so callers can use the returned pointers
    // without a null check.
    if (const auto* state = dynamic_cast<const BaseState*>(value.As<ObjectRefValue>().target.Get()))
      refs.emplace_back(f->name, state);
  }
  return refs;
}

// Builds, for example, "not T (distanceThreshold 2) [S]" for an inverted trigger of type T with
// one sub-trigger S. It calls itself for sub-triggers, so these must not form a loop. A
// sub-trigger's transitionState is not shown, since only AppendTriggers prints that.
std::string TriggerText(const BaseTrigger& trigger) {
  std::string text = fmt::format("{}{}", trigger.invertResult ? "not " : "", trigger.Type().name);
  std::string settings = Settings(trigger);
  for (const auto& [field, state] : StateRefs(trigger))
    settings += fmt::format("{}{} {}", settings.empty() ? "" : ", ", field, state->name);
  std::string subs;
  for (const Ref<BaseTrigger>& sub : trigger.subTriggers)
    if (sub) subs += fmt::format("{}{}", subs.empty() ? "" : "; ", TriggerText(*sub));
  if (!settings.empty()) text += fmt::format(" ({})", settings);
  if (!subs.empty()) text += fmt::format(" [{}]", subs);
  return text;
}

void AppendTriggers(std::string& out, const std::vector<Ref<BaseTrigger>>& triggers) {
  for (const Ref<BaseTrigger>& t : triggers)
    if (t) out += fmt::format("    {} -> {}\n", TriggerText(*t), StateName(t->transitionState));
}

// A state's own references to other states (a reload state, where a jump ends, ...).
void AppendNextStates(std::string& out, const BaseState& state) {
  for (const auto& [field, next] : StateRefs(state)) out += fmt::format("    {} -> {}\n", field, next->name);
}

std::string DescribeAgent(const AIBehaviors& agent) {
  std::string out = fmt::format("{} starts in {}\n", agent.Owner().name, StateName(agent.initialState));
  if (!agent.triggers.empty()) {
    // These triggers hang on the agent rather than on one state, so they get a heading at the same
    // indent as the states.
    out += "  in any state\n";
    AppendTriggers(out, agent.triggers);
  }
  for (const Ref<BaseState>& state : agent.states) {
    if (!state) continue;
    std::string settings = Settings(*state);
    out += fmt::format("  {} ({}{}{})\n", state->name, state->Type().name, settings.empty() ? "" : ": ", settings);
    AppendTriggers(out, state->triggers);
    AppendNextStates(out, *state);
  }
  return out;
}

}  // namespace

std::string Describe(const SceneObject& root) {
  std::string out;
  // Each block ends in a newline, so the extra one leaves a blank line between agents. With no
  // agents the result is empty, which main uses to skip the title.
  for (const AIBehaviors* agent : root.GetComponentsInChildren<AIBehaviors>(true))
    out += (out.empty() ? "" : "\n") + DescribeAgent(*agent);
  return out;
}

}  // namespace sg::stategraph
