/*
 * Turns a clip description into the JSON text of a clip file. The pose function is sampled at even
 * times over the whole clip, then each bone's curve is thinned by itself, so bones may keep
 * different key times. Thinning measures rotations the way the runtime blends them, while the text
 * holds the Euler angles; the Root bone also gets a position curve.
 */
#include "ClipWriter.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/animation/AnimationClip.h"

namespace clipgen {

namespace {

constexpr float sampleRate = 30.0f;
constexpr float angleTolerance = 0.5f;  // degrees
constexpr float maxKeyTurn = 60.0f;     // degrees between neighbouring keys, so no arc is ambiguous
constexpr float positionTolerance = 0.001f;

// Indices of the samples to keep: each dropped sample is within tolerance of the line
// between the kept keys around it.
template <class Fits>
std::vector<size_t> Thin(const std::vector<float>& times, Fits fits) {
  // Grows a span from the last kept key until a sample inside it misses the line. The whole inside
  // is checked again each time, because moving the far end moves the line.
  std::vector<size_t> kept{0};
  size_t from = 0;
  for (size_t to = 2; to < times.size(); ++to) {
    bool ok = true;
    for (size_t i = from + 1; i < to && ok; ++i) ok = fits(from, to, i);
    if (!ok) {
      // The span up to the sample before `to` still passed, so that sample becomes the key.
      from = to - 1;
      kept.push_back(from);
    }
  }
  if (times.size() > 1) kept.push_back(times.size() - 1);
  // A curve that never moves needs one key.
  bool still = true;
  // With both ends at sample 0 the line is that one pose, so this compares the samples with the
  // first.
  for (size_t i = 1; i < times.size() && still; ++i) still = fits(0, 0, i);
  if (still) kept.resize(1);
  return kept;
}

std::string Number(float v, int decimals) {
  std::string s = fmt::format("{:.{}f}", v, decimals);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // Rounding a tiny negative gives -0.00, trimmed to -0. 12.50 becomes 12.5 and 3.00 becomes 3.
  return s == "-0" ? "0" : s;
}

std::string Keys(const std::vector<float>& times, const std::vector<Vector3>& values, const std::vector<size_t>& kept,
                 int decimals) {
  std::string out = "[";
  for (size_t k = 0; k < kept.size(); ++k) {
    size_t i = kept[k];
    out += fmt::format("{}[{}, {}, {}, {}]", k ? ", " : "", Number(times[i], 4), Number(values[i].x, decimals),
                       Number(values[i].y, decimals), Number(values[i].z, decimals));
  }
  return out + "]";
}

}  // namespace

std::string ClipFileText(const ClipDescription& clip) {
  // The small subtraction keeps a product a hair above a whole number from adding an interval.
  // 0.72 s gives 21.6, rounded up to 22.
  int intervals = std::max(2, static_cast<int>(std::ceil(clip.length * sampleRate - 1e-4f)));
  std::vector<float> times;
  std::vector<Pose> poses;
  for (int i = 0; i <= intervals; ++i) {
    times.push_back(clip.length * static_cast<float>(i) / static_cast<float>(intervals));
    poses.push_back(clip.pose(times.back()));
  }

  std::vector<std::string> bones;
  for (int b = 0; b < BoneCount; ++b) {
    std::vector<Vector3> angles;
    std::vector<sg::Quaternion> turns;
    for (const Pose& p : poses) {
      angles.push_back(p.angles[b]);
      turns.push_back(sg::Euler(p.angles[b]));
    }
    // The runtime turns Euler keys into rotations and interpolates those: judge by the same.
    auto fits = [&](size_t from, size_t to, size_t i) {
      sg::Quaternion a = turns[from], c = sg::AlignKey(a, turns[to]);
      if (sg::Angle(a, c) > maxKeyTurn) return false;
      // from == to happens in the check for a still curve, where the division would be by zero.
      float f = to == from ? 0.0f : (times[i] - times[from]) / (times[to] - times[from]);
      return sg::Angle(sg::KeyLerp(a, c, f), turns[i]) <= angleTolerance;
    };
    std::string curves = "\"rotation\": " + Keys(times, angles, Thin(times, fits), 2);
    if (b == Root) {
      std::vector<Vector3> positions;
      // hips is an offset from a height of 1, so a hips.y of -0.82 is written as 0.18.
      for (const Pose& p : poses) positions.push_back(Vector3{0, 1, 0} + p.hips);
      auto near = [&](size_t from, size_t to, size_t i) {
        float f = to == from ? 0.0f : (times[i] - times[from]) / (times[to] - times[from]);
        return sg::Distance(sg::KeyLerp(positions[from], positions[to], f), positions[i]) <= positionTolerance;
      };
      curves = "\"position\": " + Keys(times, positions, Thin(times, near), 4) + ", " + curves;
    }
    bones.push_back(fmt::format("    \"{}\": {{{}}}", boneNames[b], curves));
  }
  // Each entry begins with its quoted bone name, so this orders the file by name and not by bone
  // index.
  std::sort(bones.begin(), bones.end());

  const char* wrap = clip.wrapMode == sg::WrapMode::Loop   ? "Loop"
                     : clip.wrapMode == sg::WrapMode::Once ? "Once"
                                                           : "ClampForever";
  std::string text =
      fmt::format("{{\n  \"length\": {},\n  \"wrapMode\": \"{}\",\n  \"bones\": {{\n", Number(clip.length, 4), wrap);
  for (size_t i = 0; i < bones.size(); ++i) text += bones[i] + (i + 1 < bones.size() ? ",\n" : "\n");
  return text + "  }\n}\n";
}

}  // namespace clipgen
