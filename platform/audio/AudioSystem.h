#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace sg {

class AudioSource;

// Mixes the playing sources for the listener and moves playback on. At the end of every frame
// the frame's unscaled time worth of output (at 44100 frames per second, rounded so that no
// time is lost) is mixed and handed to the output, when one is set (the desktop build's sound
// device), and playback advances by as much. Headless runs have no output and skip the mixing.
class AudioSystem : public WorldSystem {
 public:
  static constexpr int sampleRate = 44100;
  static constexpr float ceiling = 0.95f;  // about -0.45 dB: below the full scale a recorder flags
  static constexpr float limiterRelease = 0.08f;
  using Output = std::function<void(const float* stereoSamples, int frames)>;

  using WorldSystem::WorldSystem;

  // The next `frames` frames of the mix as interleaved stereo (left, right); playback does not
  // move. Silence without an enabled listener. The mix bus ends in a limiter: a peak that would
  // pass `ceiling` turns the whole mix down at once, just enough, and the gain comes back over
  // `limiterRelease` seconds, so sounds that meet (a star pickup on a jump) never clip.
  void Render(float* out, int frames);
  void SetOutput(Output o) { output = std::move(o); }

  // A clip named "sounds/NAME" from content/sounds/NAME.ogg (or NAME.wav), loaded once per world.
  std::shared_ptr<AudioClip> LoadClip(const std::string& name, std::string* error);

  void EndFrame() override;

 private:
  friend class AudioSource;
  void Add(AudioSource& s);
  void Remove(AudioSource& s);
  std::vector<AudioSource*> Sources() const;

  std::vector<Ref<AudioSource>> sources;
  std::map<std::string, std::shared_ptr<AudioClip>> clips;
  Output output;
  std::vector<float> buffer;
  double clock = 0;      // unscaled seconds of audio so far
  long long frames = 0;  // output frames so far
  bool warnedNoListener = false;
  float limiterGain = 1;

  void Limit(float* stereo, int frames);
};

}  // namespace sg
