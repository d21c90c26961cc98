// The world's tiles are checked in as the generator writes them, and repeat without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/Texture.h"
#include "tools/make_textures/WorldTextures.h"

namespace make_textures {
namespace {

int Channel(const Image& image, int x, int y, int c) {
  return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c];
}

// The mean step between neighbouring texels across a line of them: along row `at` (columns x
// and x + 1) or, turned, down column `at`.
double MeanStep(const Image& image, int from, int to, bool across) {
  double sum = 0;
  int n = across ? image.height : image.width;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c)
      sum += across ? std::abs(Channel(image, from, i, c) - Channel(image, to, i, c))
                    : std::abs(Channel(image, i, from, c) - Channel(image, i, to, c));
  return sum / (n * 3);
}

TEST(WorldTexturesTest, CheckedInTilesMatchTheGenerator) {
  const std::filesystem::path folder = std::filesystem::path(SG_SOURCE_DIR) / "content/textures";
  for (const Image& image : MakeWorldTextures()) {
    std::string error;
    auto loaded = sg::Texture::Load(folder / (image.name + ".png"), image.name, &error);
    ASSERT_TRUE(loaded) << error << ": run make_textures";
    EXPECT_TRUE(loaded->Pixels() == image.rgba) << image.name << ": run make_textures";
  }
}

TEST(WorldTexturesTest, TilesAreSmallSquaresThatRepeatWithoutASeam) {
  for (const Image& image : MakeWorldTextures()) {
    SCOPED_TRACE(image.name);
    EXPECT_EQ(image.width, image.height);
    EXPECT_LE(image.width, 512);
    EXPECT_EQ(image.width & (image.width - 1), 0) << "a power of two, for mipmaps on every device";
    int last = image.width - 1;
    // Across the wrap the step is no bigger than the biggest between two lines inside the tile
    // (a pattern's own joints, as between rows of roof tiles, may be sharp).
    for (bool across : {true, false}) {
      double inside = 0;
      for (int i = 0; i < last; ++i) inside = std::max(inside, MeanStep(image, i, i + 1, across));
      EXPECT_LE(MeanStep(image, last, 0, across), inside + 1)
          << (across ? "left and right" : "top and bottom") << " edges";
    }
  }
}

}  // namespace
}  // namespace make_textures
