#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace sg::app {

// The sound device, fed from the main thread after each frame: the game state is only ever
// touched by one thread.
class SoundOutput {
 public:
  // Null with the reason when there is no sound device; the game then runs silent.
  static std::unique_ptr<SoundOutput> Open(int sampleRate, std::string* error);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // Interleaved stereo. When frames come faster than the device plays them (a fast automated
  // run), what would lie beyond `maxLatency` seconds ahead is dropped.
  void Queue(const float* stereo, int frames);
  void Pause(bool paused) { SDL_PauseAudioDevice(device, paused ? 1 : 0); }

  static constexpr float maxLatency = 0.15f;
  static constexpr float cushionSeconds = 0.04f;

 private:
  SoundOutput() = default;
  SDL_AudioDeviceID device = 0;
  int sampleRate = 0;
};

}  // namespace sg::app
