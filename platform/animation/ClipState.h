#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace sg {

// One clip of a clip player, under a name, with its own playback. Game code reads and sets
// the public fields freely; the player's Play, CrossFade and Stop drive them too.
class ClipState {
 public:
  ClipState(std::string name, std::shared_ptr<AnimationClip> clip);

  // Seconds played. It runs on past the length in Loop, PingPong and ClampForever (and below
  // 0 when played backward); sampling maps it onto the clip.
  float time = 0.0f;
  float speed = 1.0f;  // negative: backward
  float weight = 0.0f;
  bool enabled = false;  // playing
  WrapMode wrapMode;     // starts as the clip's own
  int layer = 0;         // higher layers take their weight first

  // Time in lengths of the clip: 1.5 is halfway through the second pass.
  float NormalizedTime() const { return time / Length(); }
  void SetNormalizedTime(float value) { time = value * Length(); }
  float Length() const { return clip->length; }
  const std::shared_ptr<AnimationClip>& Clip() const { return clip; }
  const std::string& Name() const { return name; }
  // The wrap mode in effect: this state's, else the clip's, else Once.
  WrapMode EffectiveWrapMode() const;
  // The time at which the clip is sampled, within [0, length].
  float SampleTime() const;

 private:
  friend class ClipPlayer;
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  bool fading = false;
  float fadeTarget = 0.0f;
  float fadeRate = 0.0f;   // weight per second
  std::vector<int> slots;  // bone slot of each of the clip's curve sets
};

}  // namespace sg
