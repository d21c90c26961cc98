#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/NameMap.h"
#include "platform/animation/PoseMixer.h"
#include "platform/core/Component.h"

namespace sg {

// What an animator layer plays: the state's name hash, its time in passes of the state (the
// whole part counts the passes done), the seconds of one pass and the state's speed.
struct AnimatorStateInfo {
  int nameHash = 0;
  float normalizedTime = 0.0f;
  float length = 0.0f;
  float speed = 0.0f;
  bool IsName(std::string_view name) const;
};

// Plays a controller's state graph on the bones below its object: one current state per
// layer, cross-fades between states by name, float parameters that blend states' clips.
// Layers blend like the clip player's: a higher layer takes its weight of each bone first.
// Unknown state, layer and parameter names warn once per name on the log and change nothing.
class Animator : public Behaviour, public Animated {
 public:
  std::shared_ptr<AnimatorController> controller;  // e.g. "controllers/guard"

  // One stable hash of a name (32-bit FNV-1a), the same in every run and build.
  static int StringToHash(std::string_view name);

  AnimatorStateInfo GetCurrentStateInfo(int layer);
  // The state being faded in; an empty record outside a transition.
  AnimatorStateInfo GetNextStateInfo(int layer);
  bool IsInTransition(int layer);
  // Fades from the layer's current state to `stateName` over normalizedTransition × that
  // state's length; the current state stays current until the fade ends. Layer -1: the first
  // layer that has the state. Fading to the state already playing or fading in changes
  // nothing; a fade that interrupts another goes on from the state being faded in. A
  // transition of 0 switches at once.
  void CrossFade(std::string_view stateName, float normalizedTransition, int layer = -1);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  int LayerCount();
  bool HasState(int layer, int stateNameHash);
  // Finds the bones again (after bones below the object were added, renamed or moved).
  void Rebind() { bound = false; }

  // Name of each layer's current state (traced as `currentStates`).
  std::vector<std::string> CurrentStates() const;

  void Awake() override;
  void Animate(float deltaTime) override;

 private:
  struct Playback {
    int state = -1;
    float normalizedTime = 0.0f;
  };
  struct LayerRun {
    Playback current, next;  // next.state >= 0 during a transition
    float elapsed = 0.0f, duration = 0.0f;
  };
  using State = AnimatorController::State;

  bool EnsureLayers();
  bool ValidLayer(int layer);
  const State& StateOf(int layer, const Playback& p) const;
  float MotionWeight(const State& s, size_t motion) const;
  float Length(const State& s) const;
  AnimatorStateInfo Info(int layer, const Playback& p) const;
  void Advance(int layer, Playback& p, float deltaTime);
  void AddSample(int layer, const Playback& p, float weight);
  void Bind();
  void Warn(const std::string& what);

  std::shared_ptr<AnimatorController> built;  // the controller `layers` was made for
  bool bound = false;
  std::vector<LayerRun> layers;
  std::vector<float> parameters;
  NameMap<int> parameterIndex;
  std::unordered_map<const AnimationClip*, std::vector<int>> slots;
  NameSet warned;
  PoseMixer mixer;
};

}  // namespace sg
