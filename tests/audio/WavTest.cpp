/*
 * Tests reading and writing WAVE files, and the checks made when a clip is created. Valid clips
 * are saved and loaded back, while odd or broken files are put together byte by byte from small
 * helpers, so that one thing at a time is unusual. Refused files must yield a null clip and an
 * error that names the file and the problem.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/audio/Wav.h"

namespace sg {
namespace {

class WavTest : public ::testing::Test {
 protected:
  WavTest() : dir(std::filesystem::temp_directory_path() / ("sg_wav_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~WavTest() override { std::filesystem::remove_all(dir); }

  // A WAVE file from its parts: "fmt " fields, then chunks in order.
  static std::string Chunk(const std::string& tag, const std::string& body) {
    // The size field counts the body without the padding byte. A body of odd length gets one zero
    // after it, since chunks in a RIFF file start at even offsets: "odd" has size 3 and takes up 4
    // bytes.
    std::string out = tag + Le32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() & 1) out += '\0';
    return out;
  }
  // The byte rate and the bytes per frame are worked out from the other fields: mono, 8000 Hz and
  // 16 bits give 16000 and 2.
  static std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
                             Le16(static_cast<uint16_t>(channels * bits / 8)) + Le16(bits));
  }
  // The RIFF size leaves out its own 8-byte header; the 4 is for the "WAVE" tag.
  static std::string Riff(const std::string& chunks) {
    return "RIFF" + Le32(4 + static_cast<uint32_t>(chunks.size())) + "WAVE" + chunks;
  }
  // Low byte first, as RIFF needs on any machine: 0x4000 becomes 00 40. The string is built from a
  // list of characters, so zero bytes are kept.
  static std::string Le16(uint16_t v) { return {char(v & 0xff), char(v >> 8)}; }
  static std::string Le32(uint32_t v) { return Le16(uint16_t(v & 0xffff)) + Le16(uint16_t(v >> 16)); }

  std::filesystem::path WriteFile(const std::string& bytes) {
    // Writes over the same file on each call. BadFilesSayWhatIsWrong looks for this name in the
    // errors.
    auto p = dir / "f.wav";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  std::filesystem::path dir;
};

TEST_F(WavTest, SavedClipsReadBack) {
  struct Case {
    WavFormat format;
    int channels;
    float tolerance;
  };
  // 16-bit storage rounds, so one step of 1/32767 is allowed; 32-bit floats must come back
  // exactly.
  for (Case c : {Case{WavFormat::Pcm16, 1, 1.0f / 32767}, Case{WavFormat::Pcm16, 2, 1.0f / 32767},
                 Case{WavFormat::Float32, 1, 0}, Case{WavFormat::Float32, 2, 0}}) {
    SCOPED_TRACE(c.channels);
    std::vector<float> samples = {0, 0.5f, -0.5f, 1, -1, 0.25f, 0.125f, -0.75f};
    auto clip = AudioClip::Create("c", samples, c.channels, 22050);
    std::string error;
    ASSERT_TRUE(SaveWav(dir / "c.wav", *clip, c.format, &error)) << error;
    auto back = LoadWav(dir / "c.wav", "sounds/c", &error);
    ASSERT_NE(nullptr, back) << error;
    EXPECT_EQ("sounds/c", back->Name());
    EXPECT_EQ(c.channels, back->Channels());
    EXPECT_EQ(22050, back->Frequency());
    // The eight samples are 8 mono frames or 4 stereo ones.
    EXPECT_EQ(8 / c.channels, back->Frames());
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(samples[i], back->Samples()[i], c.tolerance) << i;
  }
}

TEST_F(WavTest, OtherChunksAndPaddingAreSkipped) {
  // As signed 16-bit numbers these are 16384 and -16384, and dividing by 32768 gives ±0.5.
  std::string pcm = Le16(0x4000) + Le16(0xC000);  // 0.5, -0.5
  std::string error;
  // The odd-sized LIST chunk stands before the format, so a reader that ignored the padding byte
  // would miss "fmt " by one byte.
  auto clip = LoadWav(WriteFile(Riff(Chunk("LIST", "odd") + Format(1, 1, 8000, 16) + Chunk("data", pcm))), "x", &error);
  ASSERT_NE(nullptr, clip) << error;
  EXPECT_EQ(2, clip->Frames());
  EXPECT_FLOAT_EQ(0.5f, clip->Samples()[0]);
  EXPECT_FLOAT_EQ(-0.5f, clip->Samples()[1]);
  EXPECT_FLOAT_EQ(2.0f / 8000, clip->Length());
}

TEST_F(WavTest, BadFilesSayWhatIsWrong) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  const std::string data = Chunk("data", Le16(1) + Le16(2));
  // Apart from the first row, the RIFF wrapper is well formed, so the error has to come from the
  // chunk at fault. "cut short" declares 1000 bytes of data and supplies 2.
  const Case cases[] = {
      {"not a wave file", "hello, this is text", "not a RIFF WAVE file"},
      {"8-bit samples", Riff(Format(1, 1, 8000, 8) + data), "8 bits per sample is not supported"},
      {"compressed", Riff(Format(2, 1, 8000, 4) + data), "format 2"},
      {"three channels", Riff(Format(1, 3, 8000, 16) + data), "3 channels"},
      {"no sample rate", Riff(Format(1, 1, 0, 16) + data), "sample rate 0"},
      {"no format", Riff(data), "no fmt chunk"},
      {"no data", Riff(Format(1, 1, 8000, 16)), "no data chunk"},
      {"cut short", Riff(Format(1, 1, 8000, 16) + "data" + Le32(1000) + "ab"), "data chunk runs past the end"},
      {"short format", Riff(Chunk("fmt ", "abcd") + data), "fmt chunk is too short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(nullptr, LoadWav(WriteFile(c.bytes), "x", &error));
    EXPECT_NE(std::string::npos, error.find("f.wav: ")) << error;
    EXPECT_NE(std::string::npos, error.find(c.message)) << error;
  }
  std::string error;
  EXPECT_EQ(nullptr, LoadWav(dir / "missing.wav", "x", &error));
  EXPECT_NE(std::string::npos, error.find("missing.wav: cannot be read")) << error;
}

TEST(AudioClipTest, CreateChecksItsData) {
  std::string error;
  // Three samples cannot be split evenly over two channels.
  EXPECT_EQ(nullptr, AudioClip::Create("a", {0, 0, 0}, 2, 44100, &error));
  EXPECT_NE(std::string::npos, error.find("audio clip \"a\"")) << error;
  EXPECT_EQ(nullptr, AudioClip::Create("a", {0}, 3, 44100, &error));
  EXPECT_EQ(nullptr, AudioClip::Create("a", {0}, 1, 0, &error));
  EXPECT_NE(std::string::npos, error.find("frequency 0")) << error;

  auto tone = AudioClip::Tone("beep", 441, 0.5f, 0.25f);
  // Half a second at 44100 Hz is 22050 frames. A 441 Hz sine repeats every 100 samples, so it
  // peaks at sample 25 with the given amplitude of 0.25 and crosses zero at 50.
  EXPECT_EQ(22050, tone->Frames());
  EXPECT_FLOAT_EQ(0.5f, tone->Length());
  EXPECT_NEAR(0.25f, tone->Sample(25, 0), 1e-6f);  // a quarter of the 100-sample period
  EXPECT_NEAR(0, tone->Sample(50, 0), 1e-6f);
}

}  // namespace
}  // namespace sg
