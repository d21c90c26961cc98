#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/ClipState.h"
#include "platform/animation/NameMap.h"
#include "platform/animation/PoseMixer.h"
#include "platform/core/Component.h"

namespace sg {

enum class CullingType {
  AlwaysAnimate,     // samples every frame
  BasedOnRenderers,  // samples only while `rendererVisible`; time runs on either way
};

// Plays named clips on the bones below its object (found by name, depth first). Each clip is a
// state (ClipState) under its name; states blend by weight and layer, and the animation pass
// writes the bones' local poses after the per-frame hooks, so late hooks see and can bend this
// frame's pose. A disabled player neither advances nor writes.
//
// An unknown state name warns once per name on the log and changes nothing.
class ClipPlayer : public Behaviour, public Animated {
 public:
  // Designer fields. The states are made from the clip set's clips (by file name), then from
  // `clips` in order, each under the clip's name, when a state is first asked for or played; a
  // later clip of the same name replaces one before it (with a warning). A copy made by
  // Instantiate makes its states from these fields again, so clips added by AddClip stay behind.
  std::vector<std::shared_ptr<AnimationClip>> clips;  // e.g. ["clips/hero/idle", ...]
  std::shared_ptr<ClipSet> clipSet;                   // a whole folder, e.g. "clips/hero"
  std::string defaultClip;                            // the state played at start
  bool playAutomatically = true;
  CullingType cullingType = CullingType::AlwaysAnimate;
  // Set by the render side from the visibility of the character's renderers; read only under
  // BasedOnRenderers. Not stored in scenes.
  bool rendererVisible = true;

  // The state of that name, or null (with a warning).
  ClipState* State(std::string_view name);
  ClipState* operator[](std::string_view name) { return State(name); }
  bool HasState(std::string_view name);
  // The names without a state, in the order given; no warnings (the caller reports them).
  std::vector<std::string> MissingStates(const std::vector<std::string>& names);
  const std::vector<std::unique_ptr<ClipState>>& States();

  // Plays the state at full weight at once and stops the other states of its layer.
  bool Play(std::string_view name);
  // Fades the state in over `fadeLength` seconds and the other playing states of its layer
  // out: each weight moves evenly from where it stands and reaches its target after
  // `fadeLength`. A state that fades out completely stops. A state already playing keeps its
  // time; one that starts backward (speed below 0) from time 0 starts at its end. A fade of 0
  // switches at once, like Play.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();                       // every state
  void Stop(std::string_view name);  // stopped: not playing, weight 0, time 0
  bool IsPlaying(std::string_view name);
  // Adds a state for `clip` under `name`, or gives an existing state of that name this clip.
  ClipState* AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
  // The clip of the default state, or null when there is none.
  std::shared_ptr<AnimationClip> Clip();
  // Finds the bones again (after bones below the object were added, renamed or moved).
  void Rebind() { bound = false; }

  // States that play with weight above 0, heaviest first, ties by name (traced as `playing`).
  std::vector<std::string> Playing() const;

  void Awake() override;
  void Start() override;
  void Animate(float deltaTime) override;

 private:
  void EnsureStates();
  ClipState* Find(std::string_view name);    // no warning
  ClipState* Lookup(std::string_view name);  // warns about an unknown name
  ClipState* Put(std::shared_ptr<AnimationClip> clip, const std::string& name);
  void Bind();
  static void Begin(ClipState& s);
  static void Halt(ClipState& s);
  static void FadeTo(ClipState& s, float target, float fadeLength);
  static void Advance(ClipState& s, float deltaTime);
  void Sample();

  bool built = false;
  bool bound = false;
  std::vector<std::unique_ptr<ClipState>> states;
  NameMap<ClipState*> byName;
  NameSet warned;
  PoseMixer mixer;
  std::vector<ClipState*> active;  // this frame's sampled states, by layer from the top
};

}  // namespace sg
