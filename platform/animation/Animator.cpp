/*
 * Runs a controller's state graph and poses the bones. EnsureLayers copies what changes, the
 * playback times and parameter values, out of the shared controller on first use, so several
 * animators can play one controller. CrossFade only records the state to fade in; Animate then
 * advances the times, ends finished fades, and feeds weighted clip samples to the mixer, which
 * writes the pose. Weights and lengths are worked out from the parameters when needed, so SetFloat
 * shows in the next Animate.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  // The bytes are taken as unsigned because a signed char above 127 would be sign-extended and
  // give another hash on some platforms.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == nameHash; }

// --- The graph --------------------------------------------------------------------------------

// Made on first use and again whenever `controller` is replaced; every layer starts in its
// default state.
bool Animator::EnsureLayers() {
  // Controllers are compared by pointer, so assigning another one discards running fades and
  // parameter values, while assigning the same one again changes nothing.
  if (built == controller) return built != nullptr;
  built = controller;
  // The slots are keyed by the old controller's clips, so Animate has to bind again.
  bound = false;
  layers.clear();
  parameters.clear();
  parameterIndex.clear();
  if (!built) return false;
  for (const auto& [name, value] : built->parameters) {
    parameterIndex[name] = static_cast<int>(parameters.size());
    parameters.push_back(value);
  }
  for (const auto& layer : built->layers) layers.push_back(LayerRun{{layer.defaultState, 0.0f}, {}, 0.0f, 0.0f});
  return true;
}

void Animator::Warn(const std::string& what) {
  // The whole text is the key, so a call repeated each frame logs once, while another layer number
  // or name logs again.
  if (warned.insert(what).second) GetWorld().log.Warning("\"{}\": the animator has {}", Owner().Path(), what);
}

// Once this returns true, `built` is set and the index lies within `layers`; callers index both
// without further tests.
bool Animator::ValidLayer(int layer) {
  if (!EnsureLayers()) {
    Warn("no controller");
    return false;
  }
  if (layer >= 0 && layer < static_cast<int>(layers.size())) return true;
  Warn(fmt::format("no layer {}", layer));
  return false;
}

// The playback must hold a state: callers test next.state before passing `next`, because -1 would
// index out of range.
const Animator::State& Animator::StateOf(int layer, const Playback& p) const {
  return built->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
}

// Share of motion `i` in a blend: the two motions whose thresholds hold the parameter's value
// split it linearly; past the ends the end motion has it all.
float Animator::MotionWeight(const State& s, size_t i) const {
  if (s.motions.size() == 1) return 1.0f;
  // The lookup is not tested, so a state with several motions must name a parameter that the
  // controller declares.
  float p = parameters[static_cast<size_t>(parameterIndex.find(s.blendParameter)->second)];
  const auto& m = s.motions;
  if (p <= m.front().threshold) return i == 0 ? 1.0f : 0.0f;
  if (p >= m.back().threshold) return i + 1 == m.size() ? 1.0f : 0.0f;
  // The search stops before the end because p is below the last threshold here. Thresholds have to
  // ascend.
  size_t k = 0;
  while (p >= m[k + 1].threshold) ++k;
  // With thresholds 0, 2 and 6 and a value of 3, k is 1 and f is (3 - 2) / (6 - 2) = 0.25, so the
  // weights are 0, 0.75 and 0.25.
  float f = (p - m[k].threshold) / (m[k + 1].threshold - m[k].threshold);
  return i == k ? 1.0f - f : i == k + 1 ? f : 0.0f;
}

// One pass of the state in seconds: a blend's length is its motions' lengths by weight.
float Animator::Length(const State& s) const {
  float length = 0.0f;
  for (size_t i = 0; i < s.motions.size(); ++i) length += MotionWeight(s, i) * s.motions[i].clip->length;
  return length;
}

AnimatorStateInfo Animator::Info(int layer, const Playback& p) const {
  const State& s = StateOf(layer, p);
  return {s.nameHash, p.normalizedTime, Length(s), s.speed};
}

// --- Game code ----------------------------------------------------------------------------------

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) {
  if (!ValidLayer(layer)) return {};
  return Info(layer, layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) {
  if (!ValidLayer(layer)) return {};
  const LayerRun& run = layers[static_cast<size_t>(layer)];
  return run.next.state < 0 ? AnimatorStateInfo{} : Info(layer, run.next);
}

bool Animator::IsInTransition(int layer) {
  return ValidLayer(layer) && layers[static_cast<size_t>(layer)].next.state >= 0;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransition, int layer) {
  // Layer -1 skips this test, which would warn about it as an invalid layer; the next test covers
  // a missing controller for that case.
  if (layer != -1 && !ValidLayer(layer)) return;
  if (!EnsureLayers()) {
    Warn("no controller");
    return;
  }
  int found = -1, foundLayer = -1;
  for (int l = layer == -1 ? 0 : layer; l < static_cast<int>(layers.size()) && found < 0; ++l) {
    const auto& states = built->layers[static_cast<size_t>(l)].states;
    for (size_t i = 0; i < states.size() && found < 0; ++i)
      if (states[i].name == stateName) found = static_cast<int>(i), foundLayer = l;
    if (layer != -1) break;
  }
  if (found < 0) {
    Warn(layer == -1 ? fmt::format("no state \"{}\"", stateName)
                     : fmt::format("no state \"{}\" in layer {}", stateName, layer));
    return;
  }
  LayerRun& run = layers[static_cast<size_t>(foundLayer)];
  // A state that is current but fading out does not count as playing, so it can be asked for
  // again.
  if (run.next.state == found || (run.next.state < 0 && run.current.state == found)) return;
  // The incoming state becomes current with its time kept, and the outgoing one is dropped. In a
  // fade from A to B, asking for A makes B current and fades A in from time 0.
  if (run.next.state >= 0) {
    run.current = run.next;
    run.next = {};
    if (run.current.state == found) return;
  }
  // The length is taken at the present parameter values and then fixed: 0.2 of a 1.5 s state fades
  // for 0.3 s, even if the blend changes meanwhile.
  float duration =
      normalizedTransition * Length(built->layers[static_cast<size_t>(foundLayer)].states[static_cast<size_t>(found)]);
  // Switching at once also keeps a zero duration out of Animate, which divides by it.
  if (duration <= 0.0f) {
    run.current = {found, 0.0f};
    return;
  }
  run.next = {found, 0.0f};
  run.elapsed = 0.0f;
  run.duration = duration;
}

void Animator::SetFloat(std::string_view name, float value) {
  // Building first lets a value set before the first frame last. Without a controller the index is
  // empty, and the call ends in the warning.
  EnsureLayers();
  auto it = parameterIndex.find(name);
  if (it == parameterIndex.end()) {
    Warn(fmt::format("no parameter \"{}\"", name));
    return;
  }
  parameters[static_cast<size_t>(it->second)] = value;
}

float Animator::GetFloat(std::string_view name) {
  EnsureLayers();
  auto it = parameterIndex.find(name);
  if (it == parameterIndex.end()) {
    Warn(fmt::format("no parameter \"{}\"", name));
    return 0.0f;
  }
  return parameters[static_cast<size_t>(it->second)];
}

int Animator::LayerCount() {
  EnsureLayers();
  return static_cast<int>(layers.size());
}

bool Animator::HasState(int layer, int stateNameHash) {
  if (!ValidLayer(layer)) return false;
  const auto& states = built->layers[static_cast<size_t>(layer)].states;
  return std::any_of(states.begin(), states.end(), [&](const State& s) { return s.nameHash == stateNameHash; });
}

// Being const, this builds nothing: the list is empty until another call or the first frame has
// made the layers.
std::vector<std::string> Animator::CurrentStates() const {
  std::vector<std::string> names;
  for (size_t l = 0; l < layers.size(); ++l) names.push_back(StateOf(static_cast<int>(l), layers[l].current).name);
  return names;
}

// --- The frame --------------------------------------------------------------------------------

void Animator::Awake() { GetWorld().System<AnimationSystem>().Add(*this, *this); }

void Animator::Advance(int layer, Playback& p, float deltaTime) {
  const State& s = StateOf(layer, p);
  float length = Length(s);
  // Time counts in passes, so a blend keeps its phase when its length changes. A 0.025 s frame at
  // speed 1 adds 0.02 to a 1.25 s state.
  if (length > 0.0f) p.normalizedTime += deltaTime * s.speed / length;
}

void Animator::AddSample(int layer, const Playback& p, float weight) {
  const State& s = StateOf(layer, p);
  for (size_t i = 0; i < s.motions.size(); ++i) {
    float w = weight * MotionWeight(s, i);
    if (w <= 0.0f) continue;
    const AnimationClip& clip = *s.motions[i].clip;
    // Motions of a blend share the pass, not the seconds, and so stay in step: at 0.5 a 1 s clip
    // is sampled at 0.5 s and a 2 s clip at 1 s.
    float t = p.normalizedTime * clip.length;
    switch (clip.wrapMode) {
      case WrapMode::Loop:
        t = Repeat(t, clip.length);
        break;
      case WrapMode::PingPong:
        t = PingPong(t, clip.length);
        break;
      // The other modes hold the last pose, while normalizedTime goes on growing past 1.
      default:
        t = Clamp(t, 0.0f, clip.length);
        break;
    }
    mixer.Add(clip, slots[&clip], t, w);
  }
}

void Animator::Bind() {
  bound = true;
  // The reset comes before any binding because the slots belong to the mixer's present set of
  // bones. A clip used by several states is bound once.
  mixer.Reset(GetTransform());
  slots.clear();
  for (const auto& layer : built->layers)
    for (const State& s : layer.states)
      for (const auto& m : s.motions)
        if (!slots.count(m.clip.get())) slots[m.clip.get()] = mixer.Bind(*m.clip);
  mixer.WarnAboutMissingBones();
}

void Animator::Animate(float deltaTime) {
  if (!EnsureLayers()) return;
  if (!bound) Bind();
  for (size_t l = 0; l < layers.size(); ++l) {
    LayerRun& run = layers[l];
    Advance(static_cast<int>(l), run.current, deltaTime);
    if (run.next.state < 0) continue;
    Advance(static_cast<int>(l), run.next, deltaTime);
    run.elapsed += deltaTime;
    // Ending fades before sampling keeps `faded` below 1 further down. The new current state keeps
    // the time it gathered during the fade.
    if (run.elapsed >= run.duration) {
      run.current = run.next;
      run.next = {};
    }
  }
  // Layers go in from the top down because a higher layer takes its share of a bone first. The
  // lowest gets weight 1, whatever weight its controller gives.
  for (size_t l = layers.size(); l-- > 0;) {
    const LayerRun& run = layers[l];
    float layerWeight = l == 0 ? 1.0f : built->layers[l].weight;
    int layer = static_cast<int>(l);
    if (run.next.state < 0) {
      AddSample(layer, run.current, layerWeight);
    } else {
      // With 0.1 s of a 0.4 s fade done and a layer weight of 0.8, the outgoing state gets 0.6 and
      // the incoming one 0.2, so the layer's total stays 0.8.
      float faded = run.elapsed / run.duration;
      AddSample(layer, run.current, layerWeight * (1.0f - faded));
      AddSample(layer, run.next, layerWeight * faded);
    }
    mixer.EndLayer();
  }
  mixer.Apply();
}

SG_COMPONENT(Animator, Behaviour) {
  t.Field("controller", &Animator::controller);
  t.Property("currentStates", &Animator::CurrentStates);
}

}  // namespace sg
