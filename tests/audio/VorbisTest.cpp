/*
 * Checks that LoadOgg decodes the game's music completely and turns down damaged files with a
 * message that says what is wrong. The damaged inputs are mostly cut and pasted from the bytes of
 * that same music file, written to a temporary folder and loaded from there.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/Vorbis.h"
#include "platform/audio/Wav.h"

namespace sg {
namespace {

class VorbisTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folder,
  // which the destructor deletes.
  VorbisTest() : dir(std::filesystem::temp_directory_path() / ("sg_vorbis_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~VorbisTest() override { std::filesystem::remove_all(dir); }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Each call overwrites the same f.ogg. The stream is a temporary, so the file is flushed and
  // closed before the path is returned.
  std::filesystem::path WriteFile(const std::string& bytes) {
    auto p = dir / "f.ogg";
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  const std::filesystem::path music = std::filesystem::path(SG_SOURCE_DIR) / "content/sounds/music_loop.ogg";
  std::filesystem::path dir;
};

TEST_F(VorbisTest, AGameSoundDecodesWhole) {
  std::string error;
  auto clip = LoadOgg(music, "sounds/music_loop", &error);
  ASSERT_NE(nullptr, clip) << error;
  EXPECT_EQ("sounds/music_loop", clip->Name());
  EXPECT_EQ(1, clip->Channels());
  EXPECT_EQ(22050, clip->Frequency());
  // 16 beats of half a second make 8 s, or 176400 frames at 22050 Hz.
  EXPECT_EQ(8 * 22050, clip->Frames());  // four bars of four beats at 120 a minute, to the sample
  float loudest = 0;
  for (float s : clip->Samples()) loudest = std::max(loudest, std::fabs(s));
  EXPECT_NEAR(0.8f, loudest, 0.1f);
}

TEST_F(VorbisTest, BadFilesAreRefusedByNameAndFault) {
  std::string sound = Read(music);
  struct Case {
    const char* name;
    std::string bytes;
    const char* fault;
  };
  // The damaged headers swap 200 bytes for 200 others, so the file keeps its length and later
  // pages stay where they were. The lost page is made by joining the bytes before the first page
  // mark at or after 4000 to those from the first mark at or after 8000, so that both sides of the
  // cut are on page borders.
  const Case cases[] = {
      {.name = "empty", .bytes = "", .fault = "not an Ogg file"},
      {.name = "a WAVE file", .bytes = "RIFF\x24\0\0\0WAVEfmt ", .fault = "not an Ogg file"},
      {.name = "only the page mark", .bytes = "OggS", .fault = "damaged at byte 0"},
      {.name = "the headers damaged",
       .bytes = sound.substr(0, 150) + std::string(200, 'x') + sound.substr(350),
       .fault = "page 1 fails its checksum"},
      {.name = "cut short", .bytes = sound.substr(0, 4000), .fault = "cut short"},
      {.name = "a page lost",
       .bytes = sound.substr(0, sound.find("OggS", 4000)) + sound.substr(sound.find("OggS", 8000)),
       .fault = "is missing"},
      {.name = "bytes after the end", .bytes = sound + "xx", .fault = "bytes follow the last page"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(nullptr, LoadOgg(WriteFile(c.bytes), "x", &error)) << c.name;
    EXPECT_NE(std::string::npos, error.find("f.ogg: ")) << c.name << ": " << error;
    EXPECT_NE(std::string::npos, error.find(c.fault)) << c.name << ": " << error;
  }
  std::string error;
  EXPECT_EQ(nullptr, LoadOgg(dir / "missing.ogg", "x", &error));
  EXPECT_NE(std::string::npos, error.find("missing.ogg: cannot be read")) << error;
}

}  // namespace
}  // namespace sg
