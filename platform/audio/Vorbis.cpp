/*
 * Decodes a whole Ogg Vorbis file into interleaved float samples. LoadOgg reads the bytes, lets
 * PageFault check the container page by page, and only then opens the decoder on the same memory.
 * Decoding finishes and the decoder is closed before its results are judged. Faults found here
 * give a null clip and a message that starts with the file's path.
 */
#include "platform/audio/Vorbis.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#define STB_VORBIS_HEADER_ONLY  // the decoder's code is in the stb library
#include <stb/stb_vorbis.h>

#include "platform/core/FileBytes.h"

namespace sg {

namespace {

constexpr int maxFrequency = 384000;
constexpr int framesPerRead = 4096;
constexpr size_t pageHeaderSize = 27;  // "OggS", version, flags, position, serial, sequence, CRC, segment count
constexpr unsigned char lastPageFlag = 4;

// Ogg's page checksum: CRC-32 with the polynomial 0x04c11db7, most significant bit first, over
// the page with its checksum field as zeros.
uint32_t PageChecksum(const unsigned char* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint32_t(i >= 22 && i < 26 ? 0 : page[i]) << 24;
    // The top bit is tested before the shift drops it; << binds tighter than ^, so the polynomial
    // is applied to the shifted value.
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters.
uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The decoder plays a stream cut short without a word and trusts damaged headers: walk the pages,
// each whole, in sequence and intact, to the one marked last.
std::string PageFault(const std::vector<unsigned char>& bytes) {
  size_t at = 0;
  for (uint32_t sequence = 0; at < bytes.size(); ++sequence) {
    const unsigned char* page = bytes.data() + at;
    if (bytes.size() - at < pageHeaderSize || !std::equal(page, page + 4, "OggS"))
      return "damaged at byte " + std::to_string(at) + " (no Ogg page starts there)";
    // Byte 26 counts the entries of the length table behind the header, and the body is as long as
    // their sum. Two entries of 255 and 10 make a page of 27 + 2 + 265 = 294 bytes.
    size_t segments = page[26], size = pageHeaderSize + segments;
    // The table is read only if it lies inside the file; if not, size is already too large and the
    // next check reports the cut.
    if (size <= bytes.size() - at)
      for (size_t i = 0; i < segments; ++i) size += page[pageHeaderSize + i];
    if (size > bytes.size() - at) return "cut short in the page at byte " + std::to_string(at);
    // Numbering has to start at 0 and have no gaps. This runs before the checksum, so a lost page
    // is reported as missing.
    if (Le32(page + 18) != sequence) return "damaged: page " + std::to_string(sequence) + " is missing";
    if (Le32(page + 22) != PageChecksum(page, size))
      return "damaged: page " + std::to_string(sequence) + " fails its checksum";
    if (page[5] & lastPageFlag) return at + size == bytes.size() ? "" : "damaged: bytes follow the last page";
    at += size;
  }
  return "cut short: no page is marked the last";
}

}  // namespace

std::shared_ptr<AudioClip> LoadOgg(const std::filesystem::path& file, const std::string& clipName, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = file.string() + ": " + what;
    return nullptr;
  };
  std::optional<std::vector<uint8_t>> read = ReadFileBytes(file);
  if (!read) return fail("cannot be read");
  const std::vector<uint8_t>& bytes = *read;
  if (bytes.size() < 4 || !std::equal(bytes.begin(), bytes.begin() + 4, "OggS")) return fail("not an Ogg file");
  if (std::string fault = PageFault(bytes); !fault.empty()) return fail(fault);

  int code = 0;
  // The decoder reads straight from this memory without copying it, so bytes has to stay alive and
  // unchanged until the close.
  stb_vorbis* decoder = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
  if (!decoder)
    return fail("not an Ogg Vorbis stream the decoder can read (stb_vorbis error " + std::to_string(code) + ")");
  stb_vorbis_info info = stb_vorbis_get_info(decoder);
  std::vector<float> samples;
  if (info.channels == 1 || info.channels == 2) {
    std::vector<float> block(static_cast<size_t>(framesPerRead * info.channels));
    // The call takes a size in floats but returns frames per channel, and 0 ends the loop. A last
    // stereo read of 100 frames appends 200 floats.
    while (int frames = stb_vorbis_get_samples_float_interleaved(decoder, info.channels, block.data(),
                                                                 static_cast<int>(block.size())))
      samples.insert(samples.end(), block.begin(), block.begin() + frames * info.channels);
  }
  // Error code and info are saved before the close, and every check that can return comes after
  // it, so no failure leaks the decoder.
  code = stb_vorbis_get_error(decoder);
  stb_vorbis_close(decoder);
  if (info.channels != 1 && info.channels != 2)
    return fail(std::to_string(info.channels) + " channels (expected mono or stereo)");
  if (info.sample_rate == 0 || info.sample_rate > maxFrequency)
    return fail("sample rate " + std::to_string(info.sample_rate) + " is out of range");
  // Any code but these two refuses the clip, even if samples were decoded. The channel check above
  // has to come first, since the message divides by the channel count.
  if (code != VORBIS__no_error && code != VORBIS_seek_failed)
    return fail("the stream is damaged after " + std::to_string(samples.size() / info.channels) +
                " frames (stb_vorbis error " + std::to_string(code) + ")");
  if (samples.empty()) return fail("holds no sound");
  return AudioClip::Create(clipName, std::move(samples), info.channels, static_cast<int>(info.sample_rate), error);
}

}  // namespace sg
