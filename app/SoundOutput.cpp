#include "app/SoundOutput.h"

#include <algorithm>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace sg::app {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes its own lines to stderr when it finds no card, before SDL tells us the same in one
// error. SDL loads libasound itself; quieting it here reaches the same library instance.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
}
#else
void QuietAlsa() {}
#endif

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::Open(int sampleRate, std::string* error) {
  QuietAlsa();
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
