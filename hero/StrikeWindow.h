#pragma once
#include <string>
#include <vector>

#include "platform/animation/ClipPlayer.h"
#include "platform/core/Component.h"

namespace sg {

// Keeps a strike volume (the trigger named "swordTip" on the blade, which enemies' hit volumes
// know) awake only while one of the hero's attack clips leads, so a blade that merely brushes
// an enemy does not hurt it.
class StrikeWindow : public Behaviour {
 public:
  std::vector<std::string> clips;  // the clips that strike with this volume
  Ref<ClipPlayer> player;          // the hero's, found above at start
  std::string striking;            // the clip that led last frame

  // Runs before the first frame; the hero's clip player exists by then.
  void Start() override;
  // After the animation pass, so the next physics steps see this frame's clips.
  void LateUpdate() override;

 private:
  std::string LeadingClip();  // the first of `clips` that leads, or ""
};

}  // namespace sg
