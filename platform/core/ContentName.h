#pragma once
#include <filesystem>
#include <string>

namespace sg {

// The file a name written in content stands for, below the content folder: ContentFile(root,
// "sounds/step.wav") is ROOT/sounds/step.wav. Every kind of name (prefabs, sounds, skies,
// textures, clips, meshes) goes through here, so no file can make the game open one outside
// its content. Empty, with the reason in `error`, for a name that is empty or absolute, has an
// empty, "." or ".." part, or holds a control character (a NUL would cut the path short).
std::filesystem::path ContentFile(const std::filesystem::path& root, const std::string& relative, std::string* error);

// A name as messages quote it: in double quotes, control characters escaped.
std::string QuotedName(const std::string& name);

}  // namespace sg
