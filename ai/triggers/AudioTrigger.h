#pragma once
#include <vector>

#include "ai/core/AIEnums.h"
#include "ai/core/BaseTrigger.h"

namespace sg {

class AudioSource;
class SeekState;

// Hearing: true when a sound source on a target (or below it) plays loud enough at the agent's
// distance. The sources are gathered at `audioCachePoint` instead of being searched every frame.
// With `setAudioTransformAsSeekTarget`, the nearest source heard becomes `seekState`'s target.
class AudioTrigger : public BaseTrigger {
 public:
  CachePoint audioCachePoint = CachePoint::StateChanged;  // when `audioSources` is rebuilt
  float volumeTriggerLevel = 0.01f;                       // loudness that counts as heard
  bool setAudioTransformAsSeekTarget = false;
  Ref<SeekState> seekState;
  std::vector<Ref<AudioSource>> audioSources;

  // The creation hook: the base work, then the sources when they are gathered at creation.
  void Awake() override;
  void Init(AIBehaviors& fsm) override;
  bool Evaluate(AIBehaviors& fsm) override;
  // Whether one output sample, weakened over `distance` as the source's roll-off says, is heard.
  virtual bool CheckSample(float sample, float distance, const AudioSource& audioSource) const;

  void UpdateAudioSources();
  // Looks at the two latest output samples of the source's first channel.
  bool CheckAudioSource(const AudioSource& audioSource, float sqrDistance) const;

 private:
  void HandOver(AIBehaviors& fsm, AudioSource& heard);
};

}  // namespace sg
