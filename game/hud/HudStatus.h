#pragma once
// What the HUD tells the player of the level: star slots, one per star the level holds, that
// fill as the hero takes them, and a life bar that drops with each hit and flashes when life
// runs low.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace sg {

class HeroAnim;
class UIImage;
class UILabel;
class UIRect;

class HudStatus : public Behaviour {
 public:
  Ref<HeroAnim> hero;                   // its stars (counter) and life points (zivoty)
  std::vector<Ref<UIImage>> starSlots;  // left to right; slots beyond the level's stars hide
  std::shared_ptr<Texture> starTaken;
  std::shared_ptr<Texture> starOpen;
  Ref<UIImage> lifeFill;  // anchored at its left end: its width follows the life points
  Ref<UILabel> lifeLabel;
  Color lifeColor{0.35f, 0.9f, 0.4f, 1};
  Color lowColor{1, 0.3f, 0.25f, 1};
  float maxLife = 100;
  float lowLife = 25;  // from here down the bar turns red and flashes
  float flashesPerSecond = 2.5f;

  // Each frame; on the first the level's stars have been switched on (the level manager starts
  // before any frame), so they are counted there.
  void Update() override;

  int StarsInLevel() const { return starsInLevel; }

 private:
  int CountStarsLeft() const;

  int starsInLevel = -1;  // not counted yet
  float fullWidth = -1;
};

}  // namespace sg
