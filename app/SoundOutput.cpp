#include "app/SoundOutput.h"

#include <algorithm>
#include <vector>

namespace sg::app {

std::unique_ptr<SoundOutput> SoundOutput::Open(int sampleRate, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  std::unique_ptr<SoundOutput> out(new SoundOutput());
  // No changes allowed: SDL converts to what the device takes.
  out->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!out->device) {
    *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->sampleRate = sampleRate;
  SDL_PauseAudioDevice(out->device, 0);
  return out;
}

SoundOutput::~SoundOutput() {
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::Queue(const float* stereo, int frames) {
  const Uint32 frameBytes = 2 * sizeof(float);
  const Uint32 limit = static_cast<Uint32>(maxLatency * static_cast<float>(sampleRate)) * frameBytes;
  Uint32 queued = SDL_GetQueuedAudioSize(device);
  if (queued == 0) {
    // Ran dry (the start, or a slow frame): a little silence ahead keeps the next gap away.
    std::vector<float> cushion(static_cast<size_t>(cushionSeconds * static_cast<float>(sampleRate)) * 2, 0.0f);
    SDL_QueueAudio(device, cushion.data(), static_cast<Uint32>(cushion.size() * sizeof(float)));
    queued = SDL_GetQueuedAudioSize(device);
  }
  if (queued >= limit) return;
  Uint32 bytes = std::min(static_cast<Uint32>(frames) * frameBytes, limit - queued);
  SDL_QueueAudio(device, stereo, bytes - bytes % frameBytes);
}

}  // namespace sg::app
