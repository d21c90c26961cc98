#pragma once
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Transform.h"

namespace sg {

// The bones below one object that clips write, and each frame's blend of weighted clip
// samples into them. Layers are added from the highest down: a layer takes as much of a bone
// as its weights on that bone sum to (all of it at 1 or more, shared in proportion) and lower
// layers share what is left. When all layers together take less than the whole bone, the
// samples are scaled up to it: a clip fading in from nothing shows in full rather than against
// a bind pose, and so does the one left when another stops in the middle of a fade. A bone no
// sample touches is not written.
class PoseMixer {
 public:
  // Forgets every bone; later binds look again below `root`.
  void Reset(Transform& root);
  // One bone slot per curve set of `clip`; -1 where no bone of that name is below the root.
  std::vector<int> Bind(const AnimationClip& clip);
  // One warning on the log naming the bones the clips bound since Reset did not find.
  void WarnAboutMissingBones() const;

  // Adds a sample of `clip` at `time` to the current layer; `slots` comes from Bind and must
  // live until EndLayer.
  void Add(const AnimationClip& clip, const std::vector<int>& slots, float time, float weight);
  void EndLayer();
  // Writes the blend of the layers ended since the last call to the bones.
  void Apply();

 private:
  enum Channel { Position, Rotation, Scale };
  struct Bone {
    std::string name;
    Ref<Transform> transform;
  };
  struct Blend {
    Vector4 sum{0, 0, 0, 0};   // weighted samples
    float taken = 0.0f;        // share of the bone the layers so far took
    float layerWeight = 0.0f;  // of the current layer's samples
    float share = 0.0f;        // part of its weight a sample of the current layer adds
    bool touched = false;      // listed in frameChannels
  };
  struct Sample {
    const AnimationClip* clip;
    const std::vector<int>* slots;
    float time;
    float weight;
  };

  Ref<Transform> root;
  std::vector<Bone> bones;
  std::vector<std::string> missing;  // bone names not found, sorted
  std::vector<Blend> blends;         // three channels per bone
  std::vector<Sample> layer;         // samples of the current layer
  std::vector<int> layerChannels;    // channels the current layer touches
  std::vector<int> frameChannels;    // channels touched since the last Apply
};

}  // namespace sg
