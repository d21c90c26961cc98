// The checked-in textures are exactly what the generator writes: a hand edit it would undo fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"
#include "tools/make_textures/Icons.h"
#include "tools/make_textures/Textures.h"

namespace make_textures {
namespace {

// Textures come first, then icons. The loop takes a non-const reference so that each icon's pixels
// are moved out of the temporary list, which lives until the loop ends.
std::vector<Image> Everything() {
  std::vector<Image> all = MakeTextures();
  for (Image& icon : MakeIcons()) all.push_back(std::move(icon));
  return all;
}

TEST(TexturesTest, CheckedInTexturesAndPageIconsMatchTheGenerator) {
  const std::filesystem::path source(SG_SOURCE_DIR);
  // Each image carries its folder, because the page icons are checked in outside content/textures.
  std::vector<std::pair<std::filesystem::path, Image>> images;
  for (Image& image : Everything()) images.emplace_back(source / "content/textures", std::move(image));
  for (Image& image : MakePageIcons()) images.emplace_back(source / "app/web/icons", std::move(image));
  for (const auto& [folder, image] : images) {
    std::string error;
    auto loaded = sg::Texture::Load(folder / (image.name + ".png"), image.name, &error);
    ASSERT_TRUE(loaded) << error << ": run make_textures";
    // The sizes are compared apart from the bytes, since 64 by 32 and 32 by 64 pixels fill equally
    // long buffers.
    EXPECT_EQ(loaded->Width(), image.width) << image.name;
    EXPECT_EQ(loaded->Height(), image.height) << image.name;
    EXPECT_TRUE(loaded->Pixels() == image.rgba) << image.name << ": run make_textures";
  }
}

TEST(TexturesTest, TheStarIsSolidInsideAndClearOutside) {
  // Relies on the star being first in the generator's list; the name check below catches a new
  // order.
  const Image star = MakeTextures().front();
  ASSERT_EQ(star.name, "star");
  // Pixels lie row by row, four bytes each, with alpha as the fourth.
  auto alpha = [&](int x, int y) { return star.rgba[(static_cast<size_t>(y) * star.width + x) * 4 + 3]; };
  EXPECT_EQ(alpha(64, 68), 255);  // the centre
  EXPECT_EQ(alpha(2, 2), 0);      // a corner
  EXPECT_EQ(alpha(64, 10), 255);  // the top point
  EXPECT_EQ(alpha(64, 122), 0);   // between the two lower points
}

// Each icon is a white shape on clear: something drawn, clear corners, nothing but white.
TEST(TexturesTest, EveryIconIsAWhiteShapeOnClear) {
  for (const Image& icon : MakeIcons()) {
    auto at = [&](int x, int y, int channel) {
      return icon.rgba[(static_cast<size_t>(y) * icon.width + x) * 4 + channel];
    };
    int solid = 0;
    for (int y = 0; y < icon.height; ++y)
      for (int x = 0; x < icon.width; ++x)
        if (at(x, y, 3) > 0) {
          // The comparison adds 1 for a fully opaque pixel, so soft edge pixels are left out of
          // the count.
          solid += at(x, y, 3) == 255;
          EXPECT_EQ(at(x, y, 0), 255) << icon.name;
        }
    // More than a twentieth must be solid: a 64 by 64 icon needs at least 205 of its 4096 pixels.
    EXPECT_GT(solid, icon.width * icon.height / 20) << icon.name;
    for (auto [x, y] : {std::pair{0, 0}, {icon.width - 1, 0}, {0, icon.height - 1}, {icon.width - 1, icon.height - 1}})
      EXPECT_EQ(at(x, y, 3), 0) << icon.name;
  }
}

}  // namespace
}  // namespace make_textures
