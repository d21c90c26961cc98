#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hero/HeroFixture.h"
#include "hero/HeroSounds.h"

namespace sg {
namespace {

class HeroSoundsTest : public test::HeroFixture {
 protected:
  HeroSounds& Sounds() const { return *hero->GetComponent<HeroSounds>(); }
  // The sounds played over `frames` frames, in the order of their first play.
  std::set<std::string> Played(int frames) {
    std::set<std::string> played;
    for (int i = 0; i < frames; ++i) {
      std::string before = Sounds().lastSound;
      Frames(1);
      if (Sounds().lastSound != before) played.insert(Sounds().lastSound);
    }
    return played;
  }
};

TEST_F(HeroSoundsTest, TheFeetSoundWhileRunningAndJumpsAndLandingsHaveTheirOwn) {
  EXPECT_EQ(Played(30), std::set<std::string>{"sounds/hero_land"});  // placed on the ground, it lands
  EXPECT_TRUE(Played(30).empty());                                   // standing still is silent

  Finger(0, "HUD/Pad1/Forward", TouchPhase::Began);
  EXPECT_EQ(Played(90), (std::set<std::string>{"sounds/hero_step_1", "sounds/hero_step_2"}));
  Finger(0, "HUD/Pad1/Forward", TouchPhase::Ended);
  Frames(5);

  Hold("Space");
  EXPECT_EQ(Played(2), std::set<std::string>{"sounds/hero_jump"});
  Release("Space");
  EXPECT_EQ(Played(120).count("sounds/hero_land"), 1u);
}

}  // namespace
}  // namespace sg
