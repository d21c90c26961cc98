/*
 * Hands Texture::Load three bad image paths and checks that each one yields a null result and a
 * single-line error opening with the path. The fixtures are found by a relative path, so the
 * working directory must hold tests/render/fixtures.
 */
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sg {
namespace {

// Damaged and oversized images are refused with one line that names the file.
TEST(TextureTest, RefusesWhatCannotBeDrawnNamingTheFile) {
  struct Case {
    const char* name;
    const char* file;
    const char* why;
  };
  const Case cases[] = {
      {"an IDAT of 4 GB, which stb gives no reason for", "idat_length_ffffffff.png", "not a readable image"},
      {"one pixel wider than the bound", "wide_4097x1.png", "4097 x 1, larger than 4096 a side"},
      {"no such file", "missing.png", "cannot be read"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = std::filesystem::path("tests/render/fixtures") / c.file;
    std::string error;
    EXPECT_EQ(Texture::Load(file, "textures/x", &error), nullptr) << c.name;
    // A search from position 0 backwards can match only at the start, so this is a prefix check.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << c.name << ": " << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace sg
