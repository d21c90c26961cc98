#pragma once
#include <filesystem>
#include <string>

namespace sg::app {

// Saves what was drawn into the bound framebuffer (before the buffers swap) as a PNG.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error);

}  // namespace sg::app
