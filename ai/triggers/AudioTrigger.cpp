/*
 * Decides whether the agent hears one of a cached list of sound sources. UpdateAudioSources fills
 * the list at the moment audioCachePoint names, and Evaluate looks for the nearest source that
 * passes CheckAudioSource, which leaves the loudness at a distance to CheckSample. HandOver passes
 * the winner on to a SeekState.
 */
#include "ai/triggers/AudioTrigger.h"

#include <cmath>
#include <limits>

#include "ai/core/AIBehaviors.h"
#include "ai/states/SeekState.h"
#include "platform/audio/AudioSource.h"

namespace sg {

void AudioTrigger::Awake() {
  BaseTrigger::Awake();
  if (audioCachePoint == CachePoint::Creation) UpdateAudioSources();
}

void AudioTrigger::Init(AIBehaviors&) {
  // A source added after this rebuild goes unheard until the next one.
  if (audioCachePoint == CachePoint::StateChanged) UpdateAudioSources();
}

void AudioTrigger::UpdateAudioSources() {
  std::vector<Ref<AudioSource>> found;
  for (const Ref<Transform>& t : objectFinder->GetTransforms())
    if (t)
      for (AudioSource* s : t->Owner().GetComponentsInChildren<AudioSource>(true)) found.emplace_back(s);
  audioSources = std::move(found);
}

bool AudioTrigger::Evaluate(AIBehaviors& fsm) {
  if (audioCachePoint == CachePoint::EveryFrame) UpdateAudioSources();
  AudioSource* best = nullptr;
  float bestSq = std::numeric_limits<float>::infinity();
  for (const Ref<AudioSource>& r : audioSources) {
    AudioSource* source = r.Get();
    if (!source) continue;
    float sq = SqrMagnitude(source->GetTransform().Position() - fsm.thisPos);
    // The cheap distance test comes first, so samples are read only for sources nearer than the
    // best so far. Each nearer hit overwrites the hand-over: with loud sources at 5, 3 and 4, the
    // target is set to the first, then the second, and the third is skipped.
    if (sq < bestSq && CheckAudioSource(*source, sq)) {
      if (setAudioTransformAsSeekTarget) HandOver(fsm, *source);
      best = source;
      bestSq = sq;
    }
  }
  return best != nullptr;
}

void AudioTrigger::HandOver(AIBehaviors& fsm, AudioSource& heard) {
  SeekState* seek = seekState.Get();
  if (!seek) {
    // Heard all the same: only the hand-over is missing.
    ReportSetting(fsm, "setAudioTransformAsSeekTarget is on but seekState is not set; the sound is not handed over");
    return;
  }
  // Written only when something is heard, so a silent evaluation leaves the earlier target in
  // place.
  seek->specifySeekTarget = true;
  seek->seekTarget = &heard.GetTransform();
}

bool AudioTrigger::CheckAudioSource(const AudioSource& audioSource, float sqrDistance) const {
  float samples[2];
  audioSource.GetOutputData(samples, 2, 0);
  float distance = -1;  // taken once, for the first loud sample
  for (float s : samples) {
    // A sample too quiet at the source is dropped before any square root is taken.
    if (!(std::abs(s) > volumeTriggerLevel)) continue;
    if (distance < 0) distance = std::sqrt(sqrDistance);
    if (CheckSample(std::abs(s), distance, audioSource)) return true;
  }
  return false;
}

bool AudioTrigger::CheckSample(float sample, float distance, const AudioSource& audioSource) const {
  float gain;
  if (audioSource.rolloffMode == AudioRolloffMode::Linear)
    gain = audioSource.DistanceGain(distance);
  else
    gain = distance - 1 > 1 ? 1 / (distance - 1) : 1.0f;
  return volumeTriggerLevel < gain * sample;
}

SG_COMPONENT(AudioTrigger, BaseTrigger) {
  t.Field("audioCachePoint", &AudioTrigger::audioCachePoint);
  t.Field("volumeTriggerLevel", &AudioTrigger::volumeTriggerLevel);
  t.Field("setAudioTransformAsSeekTarget", &AudioTrigger::setAudioTransformAsSeekTarget);
  t.Field("seekState", &AudioTrigger::seekState);
  t.State("audioSources", &AudioTrigger::audioSources);
}

}  // namespace sg
