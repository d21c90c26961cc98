#pragma once
// What the fuzz targets share: the input as a file (the loaders read files) and the game's content.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace sg::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// One file per process and name, rewritten for every input.
inline std::filesystem::path AsFile(const uint8_t* data, size_t size, const std::string& name) {
  static const std::filesystem::path folder = [] {
    auto f = std::filesystem::temp_directory_path() / ("stargrip-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  std::filesystem::path file = folder / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

inline std::filesystem::path ContentRoot() { return std::filesystem::path(SG_SOURCE_DIR) / "content"; }

// A world on the game's content shared by every input. It is never destroyed: at exit the
// engine's other statics may be gone before it.
inline World& LastingWorld() { return *new World(WorldOptions{ContentRoot(), {}, 1, false}); }

}  // namespace sg::fuzz
