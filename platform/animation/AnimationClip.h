#pragma once
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/WrapMode.h"
#include "platform/math/Math.h"

namespace sg {

// Key values in between keys: linear; rotations also normalised by KeyLerp.
inline Vector3 KeyMix(const Vector3& a, const Vector3& b, float f) { return a + (b - a) * f; }
inline Quaternion KeyMix(const Quaternion& a, const Quaternion& b, float f) {
  return Quaternion(a.w + (b.w - a.w) * f, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
}
inline Vector3 Unit(const Vector3& v) { return v; }
inline Quaternion Unit(const Quaternion& q) { return glm::normalize(q); }
template <class T>
T KeyLerp(const T& a, const T& b, float f) {
  return Unit(KeyMix(a, b, f));
}
// Keys of a rotation curve share one hemisphere, so neighbours interpolate along the shorter arc.
inline Vector3 AlignKey(const Vector3&, const Vector3& value) { return value; }
inline Quaternion AlignKey(const Quaternion& previous, const Quaternion& value) {
  return glm::dot(previous, value) < 0.0f ? -value : value;
}

// Key frames of one value, sampled by linear interpolation between neighbouring keys
// (rotations: normalised, along the shorter arc). Before the first key and after the last
// the end values hold.
template <class T>
struct KeyCurve {
  std::vector<float> times;  // strictly increasing
  std::vector<T> values;

  bool Empty() const { return times.empty(); }
  // Appends a key later than the last one.
  void Add(float time, T value);
  T Sample(float time) const { return Unit(SampleUnnormalized(time)); }
  // The same, but a rotation between keys is left a little short of unit length: for blends
  // that normalise their weighted sum anyway.
  T SampleUnnormalized(float time) const;
};

// The curves of one bone, found by name below the animated object.
struct BoneCurves {
  std::string bone;
  KeyCurve<Vector3> position;
  KeyCurve<Quaternion> rotation;
  KeyCurve<Vector3> scale;
};

// Key frames of local position, rotation and scale per bone: shared data, never changed once
// it is in use.
struct AnimationClip {
  static constexpr const char* assetTypeName = "AnimationClip";

  std::string name;
  float length = 1.0f;  // seconds, above 0
  WrapMode wrapMode = WrapMode::Default;
  std::vector<BoneCurves> bones;

  // The curves of a bone, added if the clip has none yet.
  BoneCurves& Bone(std::string_view boneName);

  // A clip from its file's JSON:
  //   {"length": 1.0, "wrapMode": "Loop",
  //    "bones": {"spine": {"position": [[t, x, y, z], ...], "rotation": [[t, ex, ey, ez], ...],
  //                        "scale": [[t, x, y, z], ...]}, ...}}
  // Rotations are Euler angles in degrees. Times lie in [0, length] and increase key by key;
  // "wrapMode" may be left out (Default). On a fault: null, and `error` gives the JSON path
  // and what was expected.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string name, std::string* error);
};

// Every clip of one folder, in file-name order.
struct ClipSet {
  static constexpr const char* assetTypeName = "ClipSet";
  std::string name;
  std::vector<std::shared_ptr<AnimationClip>> clips;
};

template <class T>
void KeyCurve<T>::Add(float time, T value) {
  if (!values.empty()) value = AlignKey(values.back(), value);
  times.push_back(time);
  values.push_back(value);
}

template <class T>
T KeyCurve<T>::SampleUnnormalized(float time) const {
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  float f = (time - times[i - 1]) / (times[i] - times[i - 1]);
  return KeyMix(values[i - 1], values[i], f);
}

}  // namespace sg
