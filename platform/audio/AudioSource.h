#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace sg {

enum class AudioRolloffMode { Logarithmic, Linear };

// Plays clips from its object's position. Playback runs on unscaled time (a paused game keeps
// its music); the AudioSystem moves it on at the end of every frame. A source plays only while
// it is enabled on an active object; disabling it stops it, enabling it plays its clip again
// when `playOnAwake` is set.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;  // taken when Play starts; a later change waits for the next Play
  float volume = 1;                 // 0 to 1
  float pitch = 1;                  // playback speed; 0 or less holds the sound still
  bool loop = false;
  bool playOnAwake = true;
  float minDistance = 1;    // metres: no attenuation nearer than this
  float maxDistance = 500;  // metres: where attenuation ends
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float spatialBlend = 0;  // 0: the same everywhere; 1: attenuated by the distance to the listener

  // Plays `clip` from the time set by SetTime (0 unless set), or from the start again when it
  // is already playing.
  void Play();
  // Stops the clip and every one-shot; the time goes back to 0.
  void Stop();
  // Plays `oneShot` to its end beside whatever else plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // The clip or a one-shot is playing.
  bool IsPlaying() const;
  // Playback position of the clip in seconds.
  float Time() const;
  void SetTime(float seconds);

  // The last `count` samples of output channel `channel` (0 left, 1 right; a mono clip plays on
  // both), the clip and all one-shots together, after volume and before any attenuation by
  // distance: samples[count - 1] is the sample at the current playback position, each earlier
  // one an output sample (1/44100 s) before it. Silence where nothing played.
  void GetOutputData(float* samples, int count, int channel) const;

  // The roll-off curve: the gain at `distance` metres from the listener, before spatialBlend.
  //   Logarithmic: minDistance / distance, with the distance held within [minDistance, maxDistance].
  //   Linear: 1 - (distance - minDistance) / (maxDistance - minDistance), held within [0, 1].
  float DistanceGain(float distance) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  // One clip playing: its position in clip frames (within the clip) and how far it has come.
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;
    double played = 0;
    float volumeScale = 1;
    float SampleAt(double framePosition, int channel, bool wraps) const;
  };

  double Rate(const AudioClip& c) const;  // clip frames per output frame
  // Adds the next `frames` output frames, times `gain`, into interleaved stereo `out`.
  void Mix(float* out, int frames, float gain) const;
  void MixVoice(const Voice& v, bool wraps, float* out, int frames, float gain) const;
  // Moves playback on by `frames` output frames; ended voices go.
  void Advance(int frames);
  bool AdvanceVoice(Voice& v, bool wraps, int frames) const;
  bool CanPlay(const char* what);
  void EndClip();

  bool playing = false;
  Voice main;
  std::vector<Voice> oneShots;
  double startSeconds = 0;  // where the next Play starts
};

}  // namespace sg
