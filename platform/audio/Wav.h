#pragma once
// RIFF WAVE files: 16-bit integer PCM or 32-bit float samples, mono or stereo.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace sg {

enum class WavFormat { Pcm16, Float32 };

// Null with a message naming the file and the fault when it is not a WAVE file of that kind.
std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, const std::string& clipName, std::string* error);
// Samples beyond -1 to 1 are clipped when written as 16-bit.
bool SaveWav(const std::filesystem::path& file, const AudioClip& clip, WavFormat format, std::string* error);

}  // namespace sg
