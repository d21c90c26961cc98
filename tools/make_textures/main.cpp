// Writes the game's generated textures into content/textures/ (or the folder given).
// The output is the same on every run; tests/make_textures checks the checked-in files.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "Icons.h"
#include "Textures.h"

int main(int argc, char** argv) {
  std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::path(SG_SOURCE_DIR) / "content/textures";
  std::filesystem::create_directories(folder);
  std::vector<make_textures::Image> images = make_textures::MakeTextures();
  for (make_textures::Image& icon : make_textures::MakeIcons()) images.push_back(std::move(icon));
  for (const make_textures::Image& image : images) {
    std::filesystem::path file = folder / (image.name + ".png");
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
      std::fprintf(stderr, "make_textures: cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  std::printf("textures written to %s\n", folder.string().c_str());
  return 0;
}
