/*
 * Holds named clip states and blends them onto bones each frame. Play, CrossFade and Stop only
 * change the fields of states; Animate then moves times and weights on, hands the visible states
 * to the mixer layer by layer, and halts those that have ended. States are made once, on first
 * need, and bones are bound in Animate whenever `bound` has been cleared, as Put does for a new or
 * replaced clip.
 */
#include "platform/animation/ClipPlayer.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

// --- States -----------------------------------------------------------------------------------

// Made on first use, so partners may ask for states before this component wakes.
void ClipPlayer::EnsureStates() {
  if (built) return;
  // Set before any clip is added, because Find and Put below call EnsureStates again and would
  // otherwise recurse without end.
  built = true;
  auto add = [&](const std::shared_ptr<AnimationClip>& clip) {
    if (!clip) return;
    if (Find(clip->name))
      GetWorld().log.Warning("\"{}\": two clips are named \"{}\"; the clip player keeps the later one", Owner().Path(),
                             clip->name);
    Put(clip, clip->name);
  };
  if (clipSet)
    for (const auto& clip : clipSet->clips) add(clip);
  for (const auto& clip : clips) add(clip);
}

ClipState* ClipPlayer::Find(std::string_view name) {
  EnsureStates();
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

ClipState* ClipPlayer::Lookup(std::string_view name) {
  ClipState* s = Find(name);
  // emplace reports true only for a name not yet in the set, so a call repeated every frame logs a
  // single line.
  if (!s && warned.emplace(name).second)
    GetWorld().log.Warning("\"{}\": the clip player has no state \"{}\"", Owner().Path(), name);
  return s;
}

// An existing state keeps its address, time, weight, speed and wrap mode and only gets the new
// clip. Binding is cleared in both cases, since a state's slots match the curve sets of one
// particular clip.
ClipState* ClipPlayer::Put(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  bound = false;
  if (ClipState* s = Find(name)) {
    s->clip = std::move(clip);
    return s;
  }
  // Held by unique_ptr so that the pointers in byName, and those handed to callers, survive growth
  // of the vector.
  states.push_back(std::make_unique<ClipState>(name, std::move(clip)));
  byName[name] = states.back().get();
  return states.back().get();
}

ClipState* ClipPlayer::State(std::string_view name) { return Lookup(name); }

bool ClipPlayer::HasState(std::string_view name) { return Find(name) != nullptr; }

std::vector<std::string> ClipPlayer::MissingStates(const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  for (const std::string& n : names)
    if (!Find(n)) missing.push_back(n);
  return missing;
}

const std::vector<std::unique_ptr<ClipState>>& ClipPlayer::States() {
  EnsureStates();
  return states;
}

ClipState* ClipPlayer::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  if (!clip || clip->length <= 0.0f) {
    GetWorld().log.Warning("\"{}\": AddClip(\"{}\") needs a clip with a length above 0", Owner().Path(), name);
    return nullptr;
  }
  // The designer's clips have to be in first; made later, one of the same name would replace the
  // clip added here.
  EnsureStates();
  return Put(std::move(clip), name);
}

std::shared_ptr<AnimationClip> ClipPlayer::Clip() {
  if (defaultClip.empty()) return nullptr;
  ClipState* s = Lookup(defaultClip);
  return s ? s->Clip() : nullptr;
}

// --- Playback ---------------------------------------------------------------------------------

void ClipPlayer::Begin(ClipState& s) {
  // A state already playing keeps its time, so playing it again does not restart it.
  if (s.enabled) return;
  s.enabled = true;
  // With speed -1 and length 2 it starts at 2. Left at 0, a Once state would count as finished in
  // the next Animate and be halted at once.
  if (s.speed < 0.0f && s.time == 0.0f) s.time = s.Length();
}

void ClipPlayer::Halt(ClipState& s) {
  s.enabled = false;
  s.weight = 0.0f;
  s.time = 0.0f;
  s.fading = false;
}

// The weight reaches `target` in `fadeLength` seconds, from wherever it is now. A state that is
// already fading to that target keeps its pace when that is faster, so a cross-fade repeated
// every frame still ends within its length instead of slowing down for ever.
void ClipPlayer::FadeTo(ClipState& s, float target, float fadeLength) {
  // Nothing is left to fade. Without this the state would stay enabled at weight 0, with its time
  // running on and no fade to end it.
  if (target == 0.0f && s.weight == 0.0f) {
    Halt(s);
    return;
  }
  // Needs a fadeLength above 0; CrossFade sends other values to Play. From weight 0.5 to 0 in 0.25
  // seconds the rate is 2 per second. Asked again at weight 0.4, the new rate would be 1.6, and
  // the maximum below keeps 2.
  float rate = std::fabs(target - s.weight) / fadeLength;
  if (s.fading && s.fadeTarget == target) rate = std::max(rate, s.fadeRate);
  s.fadeTarget = target;
  s.fadeRate = rate;
  s.fading = s.weight != target;
}

bool ClipPlayer::Play(std::string_view name) {
  // Looked up before anything is halted, so an unknown name leaves the current playback alone. The
  // lookup also makes the states that the loop below runs over.
  ClipState* target = Lookup(name);
  if (!target) return false;
  for (auto& s : states)
    if (s.get() != target && s->layer == target->layer) Halt(*s);
  Begin(*target);
  target->weight = 1.0f;
  target->fading = false;
  return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0.0f) return Play(name);
  ClipState* target = Lookup(name);
  if (!target) return false;
  for (auto& s : states)
    if (s.get() != target && s->layer == target->layer && s->enabled) FadeTo(*s, 0.0f, fadeLength);
  Begin(*target);
  FadeTo(*target, 1.0f, fadeLength);
  return true;
}

void ClipPlayer::Stop() {
  for (auto& s : States()) Halt(*s);
}

void ClipPlayer::Stop(std::string_view name) {
  if (ClipState* s = Lookup(name)) Halt(*s);
}

bool ClipPlayer::IsPlaying(std::string_view name) {
  ClipState* s = Lookup(name);
  return s && s->enabled;
}

// Reads `states` directly and does not make them, so the list is empty until something else has.
std::vector<std::string> ClipPlayer::Playing() const {
  std::vector<const ClipState*> playing;
  for (const auto& s : states)
    if (s->enabled && s->weight > 0.0f) playing.push_back(s.get());
  std::sort(playing.begin(), playing.end(), [](const ClipState* a, const ClipState* b) {
    return a->weight != b->weight ? a->weight > b->weight : a->Name() < b->Name();
  });
  std::vector<std::string> names;
  for (const ClipState* s : playing) names.push_back(s->Name());
  return names;
}

// --- The frame --------------------------------------------------------------------------------

void ClipPlayer::Awake() { GetWorld().System<AnimationSystem>().Add(*this, *this); }

void ClipPlayer::Start() {
  if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void ClipPlayer::Advance(ClipState& s, float deltaTime) {
  if (s.fading) {
    s.weight = MoveTowards(s.weight, s.fadeTarget, s.fadeRate * deltaTime);
    if (s.weight == s.fadeTarget) {
      s.fading = false;
      if (s.fadeTarget == 0.0f) {
        // Returns before the time step, so a state that has faded out stays rewound at 0.
        Halt(s);
        return;
      }
    }
  }
  s.time += s.speed * deltaTime;
}

void ClipPlayer::Bind() {
  bound = true;
  mixer.Reset(GetTransform());
  // Reset emptied the mixer's bone list, which makes all earlier slots stale, so each state is
  // bound again and not just the changed one.
  for (auto& s : states) s->slots = mixer.Bind(*s->clip);
  mixer.WarnAboutMissingBones();
}

void ClipPlayer::Sample() {
  active.clear();
  for (auto& s : states)
    if (s->enabled && s->weight > 0.0f) active.push_back(s.get());
  // The mixer wants the highest layer first and the samples of one layer side by side. A stable
  // sort keeps states of one layer in the order they were made, so the sums are formed in the same
  // order each frame.
  std::stable_sort(active.begin(), active.end(),
                   [](const ClipState* a, const ClipState* b) { return a->layer > b->layer; });
  for (size_t i = 0; i < active.size(); ++i) {
    ClipState& s = *active[i];
    mixer.Add(*s.clip, s.slots, s.SampleTime(), s.weight);
    // Closes a layer at its last state: with layers 2, 0, 0 it runs after the first and the third.
    if (i + 1 == active.size() || active[i + 1]->layer != s.layer) mixer.EndLayer();
  }
  mixer.Apply();
}

void ClipPlayer::Animate(float deltaTime) {
  EnsureStates();
  if (!bound) Bind();
  for (auto& s : states)
    if (s->enabled) Advance(*s, deltaTime);
  // Culling skips only the pose; times, fades and the ending of Once states go on, so the player
  // is up to date when it is seen again.
  if (cullingType == CullingType::AlwaysAnimate || rendererVisible) Sample();
  // Once ends after its last pose was written: stopped and rewound.
  for (auto& s : states) {
    // At speed 0 neither end counts as passed, so a paused state stays. With length 1, a time of
    // 1.1 was sampled at 1 just above, and the state is halted here.
    bool pastEnd = s->speed > 0.0f ? s->time >= s->Length() : s->speed < 0.0f && s->time <= 0.0f;
    if (s->enabled && pastEnd && s->EffectiveWrapMode() == WrapMode::Once) Halt(*s);
  }
}

// --- Reflection -------------------------------------------------------------------------------

SG_ENUM(CullingType, "AlwaysAnimate", "BasedOnRenderers");

SG_COMPONENT(ClipPlayer, Behaviour) {
  t.Field("clips", &ClipPlayer::clips);
  t.Field("clipSet", &ClipPlayer::clipSet);
  t.Field("defaultClip", &ClipPlayer::defaultClip);
  t.Field("playAutomatically", &ClipPlayer::playAutomatically);
  t.Field("cullingType", &ClipPlayer::cullingType);
  t.State("rendererVisible", &ClipPlayer::rendererVisible);
  t.Property("playing", &ClipPlayer::Playing);
}

}  // namespace sg
