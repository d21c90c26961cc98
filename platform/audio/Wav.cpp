/*
 * Converts between RIFF WAVE files and float clips, using small helpers for little-endian fields.
 * LoadWav walks the chunks, noting the format and where the samples lie, and judges them only once
 * the walk is over, so the order of the two chunks doesn't matter. SaveWav builds the complete
 * file in memory behind a 44-byte header and writes it in one go.
 */
#include "platform/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/core/FileBytes.h"
#include "platform/math/BitCast.h"

namespace sg {

namespace {

constexpr uint16_t formatPcm = 1;
constexpr uint16_t formatFloat = 3;

uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Each byte is widened before shifting, because a top byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void Put16(std::vector<unsigned char>& out, uint16_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(std::vector<unsigned char>& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
// Copies exactly four characters and leaves out the terminator, so a tag must have at least four.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct Format {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t frequency = 0;
  uint16_t bits = 0;
};

}  // namespace

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, const std::string& clipName, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = file.string() + ": " + what;
    return nullptr;
  };
  std::optional<std::vector<uint8_t>> read = ReadFileBytes(file);
  if (!read) return fail("cannot be read");
  const std::vector<uint8_t>& bytes = *read;
  if (bytes.size() < 12 || !std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") ||
      !std::equal(bytes.begin() + 8, bytes.begin() + 12, "WAVE"))
    return fail("not a RIFF WAVE file");

  // Chunks follow one another, each padded to an even size; only "fmt " and "data" matter.
  Format format;
  bool haveFormat = false;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  // A chunk needs its full 8-byte header to be looked at; one to seven stray bytes at the end are
  // ignored.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + at;
    size_t size = U32(chunk + 4);
    // The loop condition guarantees that the subtraction can't wrap. Passing this check makes the
    // whole body readable.
    if (size > bytes.size() - at - 8)
      return fail(std::string(chunk, chunk + 4) + " chunk runs past the end of the file");
    const unsigned char* body = chunk + 8;
    if (std::equal(chunk, chunk + 4, "fmt ")) {
      if (size < 16) return fail("fmt chunk is too short");
      // Bytes 8 to 13, the byte rate and block size, are skipped because nothing here uses them.
      format = {U16(body), U16(body + 2), U32(body + 4), U16(body + 14)};
      haveFormat = true;
    } else if (std::equal(chunk, chunk + 4, "data")) {
      // Points into bytes without copying, so it is valid only while that vector lives. A later
      // data chunk replaces an earlier one.
      data = body;
      dataSize = size;
    }
    // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. If the final pad byte is absent, at passes
    // the end and the loop stops.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat) return fail("no fmt chunk");
  if (!data) return fail("no data chunk");
  bool pcm16 = format.tag == formatPcm && format.bits == 16;
  bool float32 = format.tag == formatFloat && format.bits == 32;
  if (!pcm16 && !float32)
    return fail("format " + std::to_string(format.tag) + " with " + std::to_string(format.bits) +
                " bits per sample is not supported (expected 16-bit PCM or 32-bit float)");
  if (format.channels != 1 && format.channels != 2)
    return fail(std::to_string(format.channels) + " channels (expected mono or stereo)");
  if (format.frequency == 0 || format.frequency > 384000)
    return fail("sample rate " + std::to_string(format.frequency) + " is out of range");

  // The format check leaves only 2 or 4 here, so the division below is never by zero.
  size_t sampleBytes = format.bits / 8;
  size_t count = dataSize / sampleBytes;
  // Drops an incomplete last frame: 15 bytes of 16-bit stereo hold 7 whole samples, of which 6 are
  // kept.
  count -= count % format.channels;
  std::vector<float> samples(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* s = data + i * sampleBytes;
    // The signed cast turns 0x8000 into -32768, which becomes exactly -1; the largest value,
    // 32767, stays just under 1. Only float input can fail the finite check that follows.
    samples[i] = pcm16 ? static_cast<float>(static_cast<int16_t>(U16(s))) / 32768.0f : BitCast<float>(U32(s));
    if (!std::isfinite(samples[i])) return fail("sample " + std::to_string(i) + " is not a number");
  }
  return AudioClip::Create(clipName, std::move(samples), format.channels, static_cast<int>(format.frequency), error);
}

bool SaveWav(const std::filesystem::path& file, const AudioClip& clip, WavFormat format, std::string* error) {
  bool pcm = format == WavFormat::Pcm16;
  uint16_t bits = pcm ? 16 : 32;
  uint16_t channels = static_cast<uint16_t>(clip.Channels());
  uint32_t rate = static_cast<uint32_t>(clip.Frequency());
  uint32_t dataSize = static_cast<uint32_t>(clip.Samples().size() * bits / 8);

  std::vector<unsigned char> out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // Counts what follows this field: 4 bytes for the WAVE tag, 24 for the fmt chunk and 8 for the
  // data header, then the samples.
  Put32(out, 36 + dataSize + (dataSize & 1));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, pcm ? formatPcm : formatFloat);
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second: 44100 Hz stereo at 16 bits gives 176400, with 4 bytes per frame in the next
  // field.
  Put32(out, rate * channels * bits / 8);
  Put16(out, static_cast<uint16_t>(channels * bits / 8));
  Put16(out, bits);
  PutTag(out, "data");
  Put32(out, dataSize);
  for (float s : clip.Samples()) {
    // Clamping comes before scaling so the result fits 16 bits: 1 becomes 32767, -1 becomes
    // -32767.
    if (pcm)
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
    else
      Put32(out, BitCast<uint32_t>(s));
  }
  if (dataSize & 1) out.push_back(0);

  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A failed open leaves the stream in a failed state through the write, so this test reports it
  // too.
  if (!f) {
    if (error) *error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace sg
