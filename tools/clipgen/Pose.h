#pragma once
// The hero's body as the clip generator poses it: the hips' offset from their rest height and
// Euler angles (degrees) per bone of content/prefabs/hero_skeleton.json.
//
// The skeleton's rest pose stands straight with the arms out sideways; the hero faces +z, its
// right ("_R") side is +x and its left ("_L") side -x. In these angles a negative x on a thigh
// or an upper arm swings the limb forward, a positive x on a shin bends the knee, a positive x
// on spine, neck or head leans forward, y turns (positive to the right), z tilts.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace clipgen {

using sg::Vector3;

enum Bone {
  Root,
  Spine,
  Spine2,
  Neck,
  Head,
  UpperArmL,
  ForearmL,
  HandL,
  UpperArmR,
  ForearmR,
  HandR,
  ThighL,
  ShinL,
  FootL,
  ThighR,
  ShinR,
  FootR,
  BoneCount
};
inline constexpr const char* boneNames[BoneCount] = {
    "root",      "spine",  "spine2",  "neck",   "head",   "upperarm_L", "forearm_L", "hand_L", "upperarm_R",
    "forearm_R", "hand_R", "thigh_L", "shin_L", "foot_L", "thigh_R",    "shin_R",    "foot_R"};

enum Side { L, R };

// Which way x points from the body's middle to side `s`. A limb's angles about y and z take this
// sign, so one value moves either limb the same way: the left limbs mirror the right ones
// across x = 0.
inline float Outward(Side s) { return s == R ? 1.0f : -1.0f; }

struct Pose {
  Vector3 hips{0, 0, 0};  // offset from the root's rest position (0, 1, 0)
  std::array<Vector3, BoneCount> angles{};

  Vector3& operator[](Bone b) { return angles[b]; }
  const Vector3& operator[](Bone b) const { return angles[b]; }
};

inline Pose operator+(Pose a, const Pose& b) {
  a.hips += b.hips;
  for (int i = 0; i < BoneCount; ++i) a.angles[i] += b.angles[i];
  return a;
}
inline Pose operator*(Pose a, float f) {
  a.hips *= f;
  for (auto& e : a.angles) e *= f;
  return a;
}
inline Pose Mix(const Pose& a, const Pose& b, float f) { return a * (1.0f - f) + b * f; }

// The same pose for the other side of the body: left and right swap, turns and tilts reverse.
inline Pose Mirror(const Pose& p) {
  auto flip = [](Vector3 e) { return Vector3{e.x, -e.y, -e.z}; };
  Pose m;
  m.hips = {-p.hips.x, p.hips.y, p.hips.z};
  for (int i = 0; i < BoneCount; ++i) m.angles[i] = flip(p.angles[i]);
  for (auto [l, r] : {std::pair{UpperArmL, UpperArmR},
                      {ForearmL, ForearmR},
                      {HandL, HandR},
                      {ThighL, ThighR},
                      {ShinL, ShinR},
                      {FootL, FootR}})
    std::swap(m.angles[l], m.angles[r]);
  return m;
}

// An arm: `lift` raises it sideways from hanging (0) through level (90) to overhead (180);
// `swing` then turns it forward (negative) or back; `elbow` bends the forearm forward.
inline void SetArm(Pose& p, Side s, float lift, float swing, float elbow, float twist = 0.0f) {
  float m = Outward(s);
  p[s == L ? UpperArmL : UpperArmR] = {swing, twist * m, -(90.0f - lift) * m};
  p[s == L ? ForearmL : ForearmR] = {0.0f, -elbow * m, 0.0f};
}

// Where a hand grips (the weapon objects' point, 6 cm past the wrist) in the hero's own frame,
// on the bones of content/prefabs/hero_skeleton.json.
inline Vector3 GripPoint(const Pose& p, Side s) {
  float m = Outward(s);
  sg::Quaternion turn = sg::Euler(p[Root]);
  Vector3 at = Vector3{0, 1, 0} + p.hips;
  auto down = [&](Bone b, Vector3 offset) {
    at += turn * offset;
    turn = turn * sg::Euler(p[b]);
  };
  down(Spine, {0, 0.15f, 0});
  down(Spine2, {0, 0.2f, 0});
  down(s == L ? UpperArmL : UpperArmR, {m * 0.2f, 0.12f, 0});
  down(s == L ? ForearmL : ForearmR, {m * 0.28f, 0, 0});
  down(s == L ? HandL : HandR, {m * 0.26f, 0, 0});
  return at + turn * Vector3{m * 0.06f, 0, 0};
}

// Bends the arm (lift, swing and elbow as SetArm takes them, the twist kept) until the hand grips
// `target` in the hero's frame, or comes as near as the arm reaches. Starts from the arm's
// present angles, so the pose's own choice of elbow and shoulder is kept where it works.
inline void ReachFor(Pose& p, Side s, Vector3 target) {
  float m = Outward(s);
  Vector3& upper = p[s == L ? UpperArmL : UpperArmR];
  float lift = 90.0f + upper.z * m, swing = upper.x, twist = upper.y * m;
  float elbow = -p[s == L ? ForearmL : ForearmR].y * m;
  auto miss = [&](float l, float w, float e) {
    Pose q = p;
    SetArm(q, s, l, w, e, twist);
    return sg::Distance(GripPoint(q, s), target);
  };
  constexpr float maxElbow = 150.0f;
  float best = miss(lift, swing, elbow);
  for (float step = 16.0f; step > 0.01f;) {
    bool better = false;
    for (float* angle : {&lift, &swing, &elbow})
      for (float dir : {1.0f, -1.0f}) {
        float was = *angle;
        *angle += dir * step;
        if (angle == &elbow) elbow = std::clamp(elbow, 0.0f, maxElbow);
        float d = miss(lift, swing, elbow);
        if (d < best - 1e-6f) {
          best = d;
          better = true;
        } else {
          *angle = was;
        }
      }
    if (!better) step *= 0.5f;
  }
  SetArm(p, s, lift, swing, elbow, twist);
}

// A leg: `hip` swings the thigh (negative forward), `knee` bends, `ankle` flexes the foot,
// `spread` takes the leg out sideways.
inline void SetLeg(Pose& p, Side s, float hip, float knee, float ankle = 0.0f, float spread = 0.0f) {
  float m = Outward(s);
  p[s == L ? ThighL : ThighR] = {hip, 0.0f, spread * m};
  p[s == L ? ShinL : ShinR] = {knee, 0.0f, 0.0f};
  p[s == L ? FootL : FootR] = {ankle, 0.0f, 0.0f};
}

// Sets the hips' height so that the longer leg just reaches its rest height: a bent stance
// lowers the body instead of lifting the feet.
inline void Ground(Pose& p, float extra = 0.0f) {
  auto reach = [&](Bone thigh, Bone shin) {
    float a = (p[Root].x + p[thigh].x) * sg::Deg2Rad;
    float b = a + p[shin].x * sg::Deg2Rad;
    return 0.45f * std::cos(a) + 0.45f * std::cos(b);
  };
  p.hips.y = std::max(reach(ThighL, ShinL), reach(ThighR, ShinR)) - 0.9f + extra;
}

// Poses at times, eased in and out from one to the next; before the first and after the last
// the end poses hold.
inline Pose Keyed(const std::vector<std::pair<float, Pose>>& keys, float t) {
  if (t <= keys.front().first) return keys.front().second;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t < keys[i].first) {
      float f = (t - keys[i - 1].first) / (keys[i].first - keys[i - 1].first);
      return Mix(keys[i - 1].second, keys[i].second, f * f * (3.0f - 2.0f * f));
    }
  return keys.back().second;
}

}  // namespace clipgen
