/*
 * Builds an AnimationClip from parsed JSON and checks each value on the way. FromJson reads the
 * length first, because ReadKeys tests key times against it, then hands each bone to ReadBone,
 * which fills that bone's curves through ReadKeys. The helpers report a fault by throwing
 * ClipError; FromJson catches it, so the caller gets null and a message and not a half-filled
 * clip.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/core/Reflection.h"
#include "platform/core/StrictJson.h"

namespace sg {

using nlohmann::json;

namespace {

// The names scenes and clip files use for wrap modes; "Clamp" is read as Once.
const bool wrapModeNamed = [] {
  // FromJson uses the result of FindEnum without a null test, so this registration has to run
  // before the first clip is read.
  registry::AddEnum(
      typeid(WrapMode),
      EnumInfo{"WrapMode",
               {{"Default", 0}, {"Once", 1}, {"Clamp", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}}});
  return true;
}();

// The path grows as the readers descend, e.g. "/bones/spine/position/2" for the third key of a
// curve; it is empty for a fault in the root itself.
struct ClipError {
  std::string path;
  std::string what;
};

// [[t, x, y, z], ...] with times in [0, length], increasing key by key.
template <class T, class Convert>
void ReadKeys(const json& keys, const std::string& path, float length, KeyCurve<T>& curve, Convert convert) {
  // An empty list is refused because sampling reads the first and last key without a test. A curve
  // is empty only when its key is left out.
  if (!keys.is_array() || keys.empty()) throw ClipError{path, "expected a list of keys [[time, x, y, z], ...]"};
  for (size_t i = 0; i < keys.size(); ++i) {
    const json& k = keys[i];
    std::string p = path + "/" + std::to_string(i);
    if (!k.is_array() || k.size() != 4) throw ClipError{p, "expected a key [time, x, y, z]"};
    float n[4];
    for (size_t c = 0; c < 4; ++c)
      if (!JsonFloat(k[c], &n[c]))
        throw ClipError{p, "expected a key [time, x, y, z] of numbers within a float's range"};
    float t = n[0];
    if (t < 0.0f || t > length)
      throw ClipError{p, "key time " + k[0].dump() + " lies outside the clip (0 to its length)"};
    // Sampling finds neighbouring keys by binary search, which needs sorted times. Equal times
    // fail too: 0, 0.5, 0.5 is refused at index 2.
    if (!curve.Empty() && t <= curve.times.back()) throw ClipError{p, "key times must increase key by key"};
    curve.Add(t, convert(Vector3{n[1], n[2], n[3]}));
  }
}

void ReadBone(const json& b, const std::string& path, float length, BoneCurves& bone) {
  if (!b.is_object()) throw ClipError{path, "expected {\"position\", \"rotation\", \"scale\"} key lists"};
  for (auto& [key, keys] : b.items()) {
    std::string p = path + "/" + key;
    auto same = [](const Vector3& v) { return v; };
    if (key == "position")
      ReadKeys(keys, p, length, bone.position, same);
    else if (key == "rotation")
      ReadKeys(keys, p, length, bone.rotation, [](const Vector3& e) { return Euler(e); });
    else if (key == "scale")
      ReadKeys(keys, p, length, bone.scale, same);
    else
      throw ClipError{p, "unknown key of a bone (position, rotation, scale)"};
  }
}

}  // namespace

// The reference points into `bones`, so adding another bone may invalidate it. FromJson finishes
// each bone before asking for the next.
BoneCurves& AnimationClip::Bone(std::string_view boneName) {
  for (BoneCurves& b : bones)
    if (b.bone == boneName) return b;
  bones.push_back(BoneCurves{std::string(boneName), {}, {}, {}});
  return bones.back();
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, std::string name, std::string* error) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  try {
    if (!j.is_object()) throw ClipError{"", "expected a clip {\"length\", \"wrapMode\", \"bones\"}"};
    // Unknown keys are refused before any value is read, so a misspelt "lenght" is reported under
    // its own name and not as a missing length.
    for (auto& [key, v] : j.items())
      if (key != "length" && key != "wrapMode" && key != "bones")
        throw ClipError{"/" + key, "unknown key of a clip (length, wrapMode, bones)"};
    // The test for presence comes first because operator[] on a const json object must not be
    // given a missing key.
    if (!j.contains("length") || !JsonFloat(j["length"], &clip->length) || clip->length <= 0.0f)
      throw ClipError{"/length", "expected the clip's length in seconds, above 0"};
    if (j.contains("wrapMode")) {
      const EnumInfo* modes = registry::FindEnum(typeid(WrapMode));
      int mode = 0;
      if (!j["wrapMode"].is_string() || !modes->ValueOf(j["wrapMode"].get<std::string>(), &mode))
        throw ClipError{"/wrapMode", "expected Default, Once, Loop, PingPong or ClampForever"};
      clip->wrapMode = static_cast<WrapMode>(mode);
    }
    if (!j.contains("bones") || !j["bones"].is_object())
      throw ClipError{"/bones", "expected {\"bone name\": curves, ...}"};
    for (auto& [boneName, b] : j["bones"].items())
      ReadBone(b, "/bones/" + boneName, clip->length, clip->Bone(boneName));
  } catch (const ClipError& e) {
    if (error) *error = (e.path.empty() ? "" : e.path + ": ") + e.what;
    return nullptr;
  }
  return clip;
}

}  // namespace sg
