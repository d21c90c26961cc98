// Writes the game's generated textures into content/textures/ and the web page's icons into
// app/web/icons/ (or the folders given). The output is the same on every run;
// tests/make_textures checks the checked-in files.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "Icons.h"
#include "Textures.h"

namespace {

bool Write(const std::filesystem::path& folder, const std::vector<make_textures::Image>& images) {
  std::filesystem::create_directories(folder);
  for (const make_textures::Image& image : images) {
    std::filesystem::path file = folder / (image.name + ".png");
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
      std::fprintf(stderr, "make_textures: cannot write %s\n", file.string().c_str());
      return false;
    }
  }
  std::printf("written to %s\n", folder.string().c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path source(SG_SOURCE_DIR);
  std::vector<make_textures::Image> textures = make_textures::MakeTextures();
  for (make_textures::Image& icon : make_textures::MakeIcons()) textures.push_back(std::move(icon));
  return Write(argc > 1 ? argv[1] : source / "content/textures", textures) &&
                 Write(argc > 2 ? argv[2] : source / "app/web/icons", make_textures::MakePageIcons())
             ? 0
             : 1;
}
