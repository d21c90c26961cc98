/*
 * Evaluates a trigger together with its tree of sub-triggers and carries out the state change when
 * it fires. Awake removes loops from the tree and sets the parent links; HandleInit and
 * HandleEvaluate then walk it recursively, which ends only because no trigger leads back to
 * itself.
 */
#include "ai/core/BaseTrigger.h"

#include <algorithm>

#include "ai/core/AIBehaviors.h"
#include "ai/core/BaseState.h"
#include "platform/core/World.h"

namespace sg {

void BaseTrigger::Init(AIBehaviors&) {}

namespace {

// Whether `target` is `from` or one of its sub-triggers at any depth.
bool Reaches(const BaseTrigger& from, const BaseTrigger& target, std::vector<const BaseTrigger*>& seen) {
  if (&from == &target) return true;
  // Already visited triggers are skipped, so a loop that does not contain the target still ends
  // the search.
  if (std::find(seen.begin(), seen.end(), &from) != seen.end()) return false;
  seen.push_back(&from);
  for (const Ref<BaseTrigger>& s : from.subTriggers)
    if (s && Reaches(*s, target, seen)) return true;
  return false;
}

}  // namespace

// If A lists B and B lists A, the search from B reaches A, so B is refused as a sub-trigger of A.
bool BaseTrigger::LeadsBackHere(const BaseTrigger& sub) {
  // A trigger among its own sub-triggers would evaluate itself for ever.
  std::vector<const BaseTrigger*> seen;
  if (!Reaches(sub, *this, seen)) return false;
  GetWorld().log.Error("trigger {} on \"{}\": sub-trigger {} on \"{}\" leads back to it; it is left out", Type().name,
                       Name(), sub.Type().name, sub.Name());
  return true;
}

void BaseTrigger::Awake() {
  objectFinder->CacheTransforms(GetWorld(), CachePoint::Creation);
  std::erase_if(subTriggers, [&](const Ref<BaseTrigger>& sub) { return sub && LeadsBackHere(*sub); });
  for (const Ref<BaseTrigger>& sub : subTriggers)
    if (sub) sub->parentTrigger = this;
}

void BaseTrigger::ChangeToTransitionState(AIBehaviors& fsm) { fsm.ChangeActiveState(transitionState.Get()); }

// Sub-triggers receive the finder this trigger has settled on, so the choice passes down level by
// level.
void BaseTrigger::HandleInit(AIBehaviors& fsm, const std::shared_ptr<TaggedObjectFinder>& parentObjectFinder) {
  KeepOwnFinderOrShare(parentObjectFinder);
  objectFinder->CacheTransforms(GetWorld(), CachePoint::StateChanged);
  Init(fsm);
  for (size_t i = 0; i < subTriggers.size(); ++i)
    if (BaseTrigger* sub = subTriggers[i].Get()) sub->HandleInit(fsm, objectFinder);
}

bool BaseTrigger::HandleEvaluate(AIBehaviors& fsm) {
  bool invert = CanInvertResult() && invertResult;
  bool result = false;
  // Comparing with invert flips the answer when it is set. Sub-triggers are evaluated only if this
  // trigger's own answer holds.
  if (IsEnabled()) result = Evaluate(fsm) != invert && CheckSubTriggers(fsm);
  // Refreshed after evaluating, even when disabled, so a list due every frame serves the next
  // evaluation.
  objectFinder->CacheTransforms(GetWorld(), CachePoint::EveryFrame);
  if (result) ChangeToTransitionState(fsm);
  return result;
}

bool BaseTrigger::CheckSubTriggers(AIBehaviors& fsm) {
  // Empty slots count as no sub-trigger.
  bool any = false;
  for (size_t i = 0; i < subTriggers.size(); ++i) {
    BaseTrigger* sub = subTriggers[i].Get();
    if (!sub) continue;
    // A sub-trigger that fires has by now run its own transition; the parent's follows. Later
    // siblings are not evaluated.
    if (sub->HandleEvaluate(fsm)) return true;
    any = true;
  }
  return !any;
}

void BaseTrigger::AddSubTrigger(BaseTrigger* subTrigger) {
  if (!subTrigger || LeadsBackHere(*subTrigger)) return;
  subTrigger->parentTrigger = this;
  subTriggers.emplace_back(subTrigger);
}

// One flag covers every problem of this trigger, so a second, different problem is not logged
// either.
void BaseTrigger::ReportSetting(AIBehaviors& fsm, std::string_view problem, LogLevel level) {
  if (settingReported) return;
  settingReported = true;
  GetWorld().log.Write(
      level, fmt::format("enemy \"{}\": {} on \"{}\": {}", fsm.Owner().Path(), Type().name, Owner().Path(), problem));
}

SG_COMPONENT(BaseTrigger, SavableComponent) {
  t.Field("transitionState", &BaseTrigger::transitionState);
  t.State("parentTrigger", &BaseTrigger::parentTrigger);
  t.Field("subTriggers", &BaseTrigger::subTriggers);
  t.Field("invertResult", &BaseTrigger::invertResult);
  DescribeObjectFinder(t);
}

}  // namespace sg
