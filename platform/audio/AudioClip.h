#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sg {

// Sound data: float samples from -1 to 1, one or two channels interleaved, at `Frequency()`
// samples per second and channel. Clips are shared and never change once made. Scenes name a
// clip as "sounds/NAME", read from content/sounds/NAME.ogg (see Vorbis.h; or a NAME.wav, Wav.h).
class AudioClip {
 public:
  static constexpr const char* assetTypeName = "AudioClip";

  // Null with a message when the data cannot make a clip (channels other than 1 or 2, a
  // frequency of 0 or less, a sample count that is not a whole number of frames).
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency,
                                           std::string* error = nullptr);
  // A mono sine wave of `hertz`, `seconds` long (null for a frequency of 0 or less).
  static std::shared_ptr<AudioClip> Tone(std::string name, float hertz, float seconds, float amplitude = 0.5f,
                                         int frequency = 44100);

  const std::string& Name() const { return name; }
  const std::vector<float>& Samples() const { return samples; }
  int Channels() const { return channels; }
  int Frequency() const { return frequency; }
  int Frames() const { return static_cast<int>(samples.size()) / channels; }
  float Length() const { return static_cast<float>(Frames()) / static_cast<float>(frequency); }
  float Sample(int frame, int channel) const { return samples[static_cast<size_t>(frame * channels + channel)]; }

 private:
  AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
      : name(std::move(name)), samples(std::move(samples)), channels(channels), frequency(frequency) {}
  std::string name;
  std::vector<float> samples;
  int channels;
  int frequency;
};

}  // namespace sg
