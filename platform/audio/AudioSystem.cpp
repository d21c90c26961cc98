/*
 * Turns elapsed frame time into sound. EndFrame works out how many output frames are due, has
 * Render mix them through Limit, passes the block to the output and then advances playback. The
 * limiter's gain carries over from one block to the next, so blocks must be rendered in order.
 * Clips come from LoadClip, which the loader registered at the bottom also calls.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Vorbis.h"
#include "platform/audio/Wav.h"
#include "platform/core/ContentName.h"
#include "platform/core/SceneLoader.h"

namespace sg {

void AudioSystem::Render(float* out, int frameCount) {
  if (!out || frameCount <= 0) return;
  // Cleared first, so both early returns below leave silence and not the caller's old samples.
  std::fill(out, out + 2 * frameCount, 0.0f);
  std::vector<AudioSource*> playing = Sources();
  std::erase_if(playing, [](AudioSource* s) { return !s->IsPlaying(); });
  if (playing.empty()) {
    limiterGain = 1;  // recovered in the silence
    return;
  }
  const AudioListener* listener = AudioListener::Active(world);
  if (!listener) {
    if (!warnedNoListener) world.log.Warning("no enabled audio listener: nothing is heard");
    warnedNoListener = true;
    return;
  }
  Vector3 ear = listener->GetTransform().Position();
  for (AudioSource* s : playing) {
    float blend = Clamp01(s->spatialBlend);
    float distanceGain = s->DistanceGain(Distance(ear, s->GetTransform().Position()));
    // A blend of 0 ignores distance and 1 follows it fully: blend 0.5 with a distance gain of 0.2
    // gives 0.5 + 0.1 = 0.6.
    s->Mix(out, frameCount, 1.0f - blend + blend * distanceGain);
  }
  Limit(out, frameCount);
}

void AudioSystem::Limit(float* stereo, int frameCount) {
  // The share of the missing gain restored per frame, about 1/3528. After 3528 frames (0.08 s)
  // some 37% of the gap is left, so a gain of 0.5 has climbed to about 0.82.
  const float recover = 1.0f - std::exp(-1.0f / (limiterRelease * sampleRate));
  for (int i = 0; i < frameCount; ++i) {
    float& left = stereo[2 * i];
    float& right = stereo[2 * i + 1];
    limiterGain += (1.0f - limiterGain) * recover;
    float peak = std::max(std::fabs(left), std::fabs(right));
    // Checked after the recovery step, so the gain used on this frame already respects its own
    // peak: a peak of 1.9 forces it to 0.5. A silent frame never gets here, which keeps the
    // division away from zero.
    if (peak * limiterGain > ceiling) limiterGain = ceiling / peak;
    // The clamp only catches the rounding of ceiling / peak × peak.
    left = Clamp(left * limiterGain, -ceiling, ceiling);
    right = Clamp(right * limiterGain, -ceiling, ceiling);
  }
}

void AudioSystem::EndFrame() {
  clock += world.time.UnscaledDeltaTime();
  long long target = std::llround(clock * sampleRate);
  // Taken from the running total, so rounding errors don't add up: frames of 0.007 s (308.7
  // samples) give 309, 308, 309.
  int due = static_cast<int>(target - frames);
  frames = target;
  if (due <= 0) return;
  if (output) {
    buffer.resize(2 * static_cast<size_t>(due));
    Render(buffer.data(), due);
    output(buffer.data(), due);
  }
  // Comes after the mix, which reads from the current positions, and also runs without an output
  // so that sounds still progress.
  for (AudioSource* s : Sources()) s->Advance(due);
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& name, std::string* error) {
  const std::string prefix = "sounds/";
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) {
    if (error) *error = "unknown sound \"" + name + "\": expected sounds/NAME (content/sounds/NAME.ogg)";
    return nullptr;
  }
  if (auto it = clips.find(name); it != clips.end()) return it->second;
  // The game's sounds are Ogg Vorbis; a WAVE file of the same name serves where there is none
  // (a sound just added, not yet encoded).
  std::filesystem::path ogg = ContentFile(world.ContentRoot(), name + ".ogg", error);
  if (ogg.empty()) return nullptr;
  std::filesystem::path wav = ContentFile(world.ContentRoot(), name + ".wav", error);
  // With neither file there, LoadOgg runs and the error names the .ogg path.
  auto clip = !std::filesystem::exists(ogg) && std::filesystem::exists(wav) ? LoadWav(wav, name, error)
                                                                            : LoadOgg(ogg, name, error);
  // Failures are not kept, so the next request looks at the disk again.
  if (clip) clips[name] = clip;
  return clip;
}

void AudioSystem::Add(AudioSource& s) { sources.push_back(&s); }

void AudioSystem::Remove(AudioSource& s) {
  // Also sweeps out references whose source has been destroyed.
  std::erase_if(sources, [&](const Ref<AudioSource>& x) { return !x || x.Get() == &s; });
}

std::vector<AudioSource*> AudioSystem::Sources() const {
  std::vector<AudioSource*> out;
  for (const Ref<AudioSource>& s : sources)
    if (s) out.push_back(s.Get());
  return out;
}

namespace {

// The comma expression performs the registration as a side effect of initialising this constant.
const bool registered = (RegisterAssetLoader<AudioClip>([](World& world, const std::string& name, std::string* error) {
                           return world.System<AudioSystem>().LoadClip(name, error);
                         }),
                         true);

}  // namespace

}  // namespace sg
