/*
 * Checks raw samples before they become a shared clip, and can make a sine wave of its own. Tone
 * ends in Create, so a generated clip passes the same checks as loaded data.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace sg {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency,
                                             std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "audio clip \"" + name + "\": " + what;
    return nullptr;
  };
  if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (expected 1 or 2)");
  if (frequency <= 0) return fail("frequency " + std::to_string(frequency) + " (expected above 0)");
  // The channel check above has to come first, or a count of 0 would divide by zero here. Only
  // stereo can fail: 5 samples leave half a frame.
  if (samples.size() % static_cast<size_t>(channels) != 0)
    return fail(std::to_string(samples.size()) + " samples is not a whole number of stereo frames");
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hertz, float seconds, float amplitude,
                                           int frequency) {
  // Rounds to the nearest frame, so 0.5 s at 44100 makes 22050. A bad frequency gives no samples
  // and is left for Create to refuse.
  size_t frames = seconds > 0 && frequency > 0 ? static_cast<size_t>(std::lround(seconds * frequency)) : 0;
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i)
    samples[i] = amplitude * static_cast<float>(
                                 std::sin(2.0 * 3.14159265358979323846 * hertz * static_cast<double>(i) / frequency));
  return Create(std::move(name), std::move(samples), 1, frequency);
}

}  // namespace sg
