/*
 * Blends weighted clip samples into bones. After Reset, each clip is bound once to get its slots;
 * each frame then queues samples with Add, folds them into the running sums with EndLayer, and
 * writes the result with Apply. Channels are addressed throughout as slot * 3 + channel, so slot
 * 2's rotation is entry 7 of `blends`.
 */
#include "platform/animation/PoseMixer.h"

#include <algorithm>

#include "platform/core/World.h"

namespace sg {

namespace {

Vector4 AsVector4(const Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }
Vector4 AsVector4(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace

// Slots handed out by earlier Bind calls are invalid after this, and so are samples queued but not
// yet applied.
void PoseMixer::Reset(Transform& rootTransform) {
  root = &rootTransform;
  bones.clear();
  missing.clear();
  blends.clear();
  layer.clear();
  layerChannels.clear();
  frameChannels.clear();
}

std::vector<int> PoseMixer::Bind(const AnimationClip& clip) {
  std::vector<int> slots;
  slots.reserve(clip.bones.size());
  for (const BoneCurves& curves : clip.bones) {
    // Clips that animate the same bone share its slot, which is what lets their samples meet in
    // one blend.
    auto known = std::find_if(bones.begin(), bones.end(), [&](const Bone& b) { return b.name == curves.bone; });
    int slot = known == bones.end() ? -1 : static_cast<int>(known - bones.begin());
    if (slot < 0) {
      Transform* t = root ? root->FindDeep(curves.bone) : nullptr;
      if (t) {
        slot = static_cast<int>(bones.size());
        bones.push_back({curves.bone, t});
        blends.resize(bones.size() * 3);
      } else if (!std::binary_search(missing.begin(), missing.end(), curves.bone)) {
        // Inserted in sorted place, as the binary search above requires; each missing name is
        // listed once.
        missing.insert(std::upper_bound(missing.begin(), missing.end(), curves.bone), curves.bone);
      }
    }
    slots.push_back(slot);
  }
  return slots;
}

void PoseMixer::WarnAboutMissingBones() const {
  if (missing.empty() || !root) return;
  root->GetWorld().log.Warning("\"{}\": the clips animate bones that are not below it: {}", root->Owner().Path(),
                               fmt::join(missing, ", "));
}

void PoseMixer::Add(const AnimationClip& clip, const std::vector<int>& slots, float time, float weight) {
  // EndLayer takes a layerWeight of 0 to mean a channel not yet listed, so samples without weight
  // must stay out.
  if (weight <= 0.0f) return;
  layer.push_back({&clip, &slots, time, weight});
}

void PoseMixer::EndLayer() {
  // How much of each channel this layer takes, then each sample's part of that.
  for (const Sample& s : layer)
    for (size_t i = 0; i < s.clip->bones.size(); ++i) {
      int slot = (*s.slots)[i];
      if (slot < 0) continue;
      const BoneCurves& c = s.clip->bones[i];
      for (auto [channel, animated] :
           {std::pair{Position, !c.position.Empty()}, {Rotation, !c.rotation.Empty()}, {Scale, !c.scale.Empty()}}) {
        if (!animated) continue;
        Blend& b = blends[static_cast<size_t>(slot * 3 + channel)];
        if (b.layerWeight == 0.0f) layerChannels.push_back(slot * 3 + channel);
        b.layerWeight += s.weight;
      }
    }
  for (int channel : layerChannels) {
    Blend& b = blends[static_cast<size_t>(channel)];
    if (!b.touched) frameChannels.push_back(channel);
    b.touched = true;
    // Say a higher layer took 0.25 and this one has two samples of weight 1. It takes 0.75 * 1 =
    // 0.75, the share is 0.75 / 2 = 0.375, and each sample adds 0.375 of its value.
    float taken = (1.0f - b.taken) * std::min(b.layerWeight, 1.0f);
    b.share = taken / b.layerWeight;
    b.taken += taken;
    b.layerWeight = 0.0f;
  }
  for (const Sample& s : layer)
    for (size_t i = 0; i < s.clip->bones.size(); ++i) {
      int slot = (*s.slots)[i];
      if (slot < 0) continue;
      const BoneCurves& c = s.clip->bones[i];
      Blend* b = &blends[static_cast<size_t>(slot * 3)];
      // The share is 0 once higher layers have taken the whole channel, and the curve is then not
      // sampled at all.
      if (!c.position.Empty() && b[Position].share > 0.0f)
        b[Position].sum += AsVector4(c.position.Sample(s.time)) * (s.weight * b[Position].share);
      if (!c.rotation.Empty() && b[Rotation].share > 0.0f) {
        // q and -q are one rotation: add the one on the side of what is summed so far.
        Vector4 q = AsVector4(c.rotation.SampleUnnormalized(s.time));
        // For the first sample the sum is zero, so the dot product is 0 and q goes in unchanged,
        // setting the side for the rest.
        if (glm::dot(b[Rotation].sum, q) < 0.0f) q = -q;
        b[Rotation].sum += q * (s.weight * b[Rotation].share);
      }
      if (!c.scale.Empty() && b[Scale].share > 0.0f)
        b[Scale].sum += AsVector4(c.scale.Sample(s.time)) * (s.weight * b[Scale].share);
    }
  layerChannels.clear();
  layer.clear();
}

void PoseMixer::Apply() {
  for (int channel : frameChannels) {
    Blend& b = blends[static_cast<size_t>(channel)];
    if (Transform* t = bones[static_cast<size_t>(channel / 3)].transform.Get()) {
      // A lone clip at weight 0.2 has summed 0.2 of its value; dividing by 0.2 gives the full
      // value back. `taken` is above 0 for listed channels, since only samples with weight reach
      // them.
      Vector4 v = b.sum / b.taken;  // scaled up to the whole bone
      switch (channel % 3) {
        case Position:
          t->SetLocalPosition(Vector3(v));
          break;
        case Rotation:
          t->SetLocalRotation(Quaternion(v.w, v.x, v.y, v.z));
          break;
        case Scale:
          t->SetLocalScale(Vector3(v));
          break;
      }
    }
    // Cleared even when the bone is gone, so the next frame starts from zero sums.
    b = Blend{};
  }
  frameChannels.clear();
}

}  // namespace sg
