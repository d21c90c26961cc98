/*
 * Playback is kept as voices, one main clip plus any number of one-shots, each holding a
 * fractional position in frames of its own clip. Mix and GetOutputData only read those positions,
 * ahead of and behind the current point respectively; Advance alone moves them with the output. A
 * block therefore has to be mixed before Advance is called with the same frame count, or its sound
 * is skipped. Play, SetTime and Stop change the same state between blocks.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"

namespace sg {

// Blends two neighbouring frames linearly: position 2.25 gives 0.75 of frame 2 plus 0.25 of frame
// 3. The position must lie in [0, n). After the last frame a looping voice blends towards frame 0,
// any other holds the last frame.
float AudioSource::Voice::SampleAt(double framePosition, int channel, bool wraps) const {
  const int n = clip->Frames();
  const int c = clip->Channels() == 1 ? 0 : channel;
  int i = static_cast<int>(framePosition);
  float f = static_cast<float>(framePosition - i);
  int next = i + 1 < n ? i + 1 : (wraps ? 0 : n - 1);
  return clip->Sample(i, c) * (1.0f - f) + clip->Sample(next, c) * f;
}

// A 22050 Hz clip at pitch 1 moves 0.5 clip frames per 44100 Hz output frame.
double AudioSource::Rate(const AudioClip& c) const {
  return std::max(pitch, 0.0f) * static_cast<double>(c.Frequency()) / AudioSystem::sampleRate;
}

bool AudioSource::CanPlay(const char* what) {
  if (IsActiveAndEnabled()) return true;
  GetWorld().log.Warning("{} on \"{}\": the audio source is disabled or its object inactive", what, Name());
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip) {
    GetWorld().log.Warning("Play on \"{}\": the audio source has no clip", Name());
    return;
  }
  // A pending SetTime counts only when idle. A start beyond the end is cut to the frame count,
  // where a looping voice wraps to 0 and any other ends at the next Advance.
  double start = playing ? 0.0 : startSeconds;
  main = {clip, std::min(start * clip->Frequency(), static_cast<double>(clip->Frames())), 0, 1};
  playing = true;
  startSeconds = 0;
}

// Leaves one-shots running, so a clip that ends by itself does not cut them off.
void AudioSource::EndClip() {
  playing = false;
  main = {};
  startSeconds = 0;
}

void AudioSource::Stop() {
  EndClip();
  oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!oneShot) {
    GetWorld().log.Warning("PlayOneShot on \"{}\": no clip was given", Name());
    return;
  }
  oneShots.push_back({std::move(oneShot), 0, 0, volumeScale});
}

bool AudioSource::IsPlaying() const { return playing || !oneShots.empty(); }

// Uses the voice's clip, since the public `clip` may have been replaced since Play.
float AudioSource::Time() const {
  return playing ? static_cast<float>(main.position / main.clip->Frequency()) : static_cast<float>(startSeconds);
}

void AudioSource::SetTime(float seconds) {
  double s = std::max(0.0f, seconds);
  if (playing)
    main.position = std::min(s * main.clip->Frequency(), static_cast<double>(main.clip->Frames()));
  else
    startSeconds = s;
}

void AudioSource::GetOutputData(float* samples, int count, int channel) const {
  if (!samples || count <= 0) return;
  std::fill(samples, samples + count, 0.0f);
  if (channel != 0 && channel != 1) {
    GetWorld().log.Error("GetOutputData on \"{}\": channel {} (expected 0 or 1)", Name(), channel);
    return;
  }
  auto add = [&](const Voice& v, bool wraps) {
    const double n = v.clip->Frames(), rate = Rate(*v.clip);
    if (n == 0) return;
    const float gain = Clamp01(volume) * v.volumeScale;
    for (int i = 0; i < count; ++i) {
      // With 4 samples at rate 0.5, sample 0 lies 1.5 clip frames back and sample 3 at the current
      // position.
      double back = (count - 1 - i) * rate;
      if (back > v.played) continue;  // before the voice started
      double p = v.position - back;
      if (p < 0) {  // back past the clip's start: a looping voice came round from its end
        if (!wraps) continue;
        // Adds enough whole passes to reach the clip again: with n = 100, -3 becomes 97 and -250
        // becomes 50.
        p += n * std::ceil(-p / n);
      }
      samples[i] += gain * v.SampleAt(std::min(p, n - 1), channel, wraps);
    }
  };
  if (playing) add(main, loop);
  for (const Voice& v : oneShots) add(v, false);
}

float AudioSource::DistanceGain(float distance) const {
  if (rolloffMode == AudioRolloffMode::Linear) {
    // An empty range becomes a step at minDistance, which avoids dividing by zero.
    if (maxDistance <= minDistance) return distance <= minDistance ? 1.0f : 0.0f;
    return 1.0f - Clamp01((distance - minDistance) / (maxDistance - minDistance));
  }
  // Beyond maxDistance the gain stays at minDistance / maxDistance instead of falling to silence:
  // 1 and 500 leave 0.002.
  float d = std::min(std::max(distance, minDistance), std::max(maxDistance, minDistance));
  return d > 0 ? std::min(minDistance / d, 1.0f) : 1.0f;
}

void AudioSource::MixVoice(const Voice& v, bool wraps, float* out, int frames, float gain) const {
  const double n = v.clip->Frames(), rate = Rate(*v.clip);
  if (n == 0) return;
  double p = v.position;
  for (int k = 0; k < frames; ++k, p += rate) {
    // Tested before sampling, because a voice may start exactly at n; fmod also copes with a step
    // longer than the clip.
    if (p >= n) {
      if (!wraps) break;
      p = std::fmod(p, n);
    }
    out[2 * k] += gain * v.SampleAt(p, 0, wraps);
    out[2 * k + 1] += gain * v.SampleAt(p, 1, wraps);
  }
}

void AudioSource::Mix(float* out, int frames, float gain) const {
  float g = gain * Clamp01(volume);
  if (playing) MixVoice(main, loop, out, frames, g);
  for (const Voice& v : oneShots) MixVoice(v, false, out, frames, g * v.volumeScale);
}

// Returns false once the voice is over. `played` is not wrapped with the position, so
// GetOutputData can look back across loop passes. An empty clip ends even when looping, and at
// rate 0 a voice inside its clip never ends.
bool AudioSource::AdvanceVoice(Voice& v, bool wraps, int frames) const {
  const double n = v.clip->Frames(), step = Rate(*v.clip) * frames;
  v.position += step;
  v.played += step;
  if (v.position < n) return true;
  if (!wraps || n == 0) return false;
  v.position = std::fmod(v.position, n);
  return true;
}

void AudioSource::Advance(int frames) {
  if (playing && !AdvanceVoice(main, loop, frames)) EndClip();
  // The predicate itself moves each one-shot on, which relies on erase_if calling it exactly once
  // per element.
  std::erase_if(oneShots, [&](Voice& v) { return !AdvanceVoice(v, false, frames); });
}

void AudioSource::OnEnable() {
  GetWorld().System<AudioSystem>().Add(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* s = GetWorld().FindSystem<AudioSystem>()) s->Remove(*this);
}

SG_ENUM(AudioRolloffMode, "Logarithmic", "Linear");

SG_COMPONENT(AudioSource, Behaviour) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("minDistance", &AudioSource::minDistance).Range(0, maxLength);
  t.Field("maxDistance", &AudioSource::maxDistance).Range(0, maxLength);
  t.Field("rolloffMode", &AudioSource::rolloffMode);
  t.Field("spatialBlend", &AudioSource::spatialBlend);
  t.Property("isPlaying", &AudioSource::IsPlaying);
  t.Property("time", &AudioSource::Time, &AudioSource::SetTime, false);
}

}  // namespace sg
