#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace sg {

// An image, 8-bit RGBA, rows from the top. Scenes name one as "textures/NAME"
// (content/textures/NAME.png); its size and pixels are there headless, the desktop build
// uploads it once when first drawn. Textures are shared and never change once made.
class Texture {
 public:
  static constexpr const char* assetTypeName = "Texture";
  // Larger images are refused: a small file can declare a huge one (16 384 a side takes 1 GB).
  static constexpr int maxSide = 4096;

  // Null, with what went wrong in `error`, when the file cannot be read as an image.
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string name, std::string* error);
  // From an encoded image (PNG, JPEG, ...) in memory, as Load.
  static std::shared_ptr<Texture> Decode(const uint8_t* bytes, size_t size, std::string name, std::string* error);
  static std::shared_ptr<Texture> Create(std::string name, int width, int height, std::vector<uint8_t> rgba);
  // "textures/NAME" from the world's content, loaded once per world.
  static std::shared_ptr<Texture> Find(World& world, const std::string& name, std::string* error = nullptr);

  const std::string& Name() const { return name; }
  int Width() const { return width; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }

 private:
  Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
      : name(std::move(name)), width(width), height(height), pixels(std::move(rgba)) {}
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

}  // namespace sg
