#pragma once
// Ogg Vorbis files, the game's compressed sounds (content/sounds/NAME.ogg), decoded whole when
// loaded: mono or stereo.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace sg {

// Null with a message naming the file and the fault when it is not an Ogg Vorbis file the game
// can play.
std::shared_ptr<AudioClip> LoadOgg(const std::filesystem::path& file, const std::string& clipName, std::string* error);

}  // namespace sg
