/*
 * Hands named trigger volumes and hits straight to HeroAnim and checks what the level rules do in
 * return: which slots show, the star count, health, stored best, sound and time scale. The fixture
 * builds the slots, tones and listener those rules act on, and LevelListener records the events
 * they raise through HeroEvents. Some effects can be read right after the call, while removals,
 * sounds and timed changes need frames to pass first. Death and level end affect each other, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hero/HeroAnimFixture.h"
#include "hero/HeroEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/KeyValueStore.h"

namespace sg {
namespace {

// Stands for the ads: counts the deaths and level ends the rules raise, with each end's stars.
class LevelListener : public Behaviour {
 public:
  // Deaths and level ends share this count; endStars tells them apart, as only a level end adds to
  // it.
  int shown = 0;
  std::vector<int32_t> endStars;
  void Awake() override {
    HeroEvents& events = GetWorld().System<HeroEvents>();
    events.died.Listen(this, [this] { ++shown; });
    events.levelEnded.Listen(this, [this](int32_t stars) {
      ++shown;
      endStars.push_back(stars);
    });
  }
};
SG_COMPONENT(LevelListener, Behaviour) {}

// The hero with the ten level slots (7 and 8 are HUD objects, shown; the others hidden), a
// one-shot source with a star sound and a hint sound of different constant levels, and a
// listener for what the rules tell the game.
class HeroAnimLevelTest : public test::HeroAnimFixture {
 protected:
  static constexpr float starLevel = 0.25f;
  static constexpr float hintLevel = 0.5f;

  HeroAnimLevelTest() {
    // The rules address slots by index, so the order here matters. The tests expect 0 for the
    // death panel, 1 for the end panel, 2 to 4 for the star icons and 9 for the jump hint.
    for (int i = 0; i < 10; ++i) {
      SceneObject& o = world.CreateObject("slot" + std::to_string(i));
      o.SetActive(i == 7 || i == 8);
      anim->objekty.push_back(&o);
    }
    source = hero->AddComponent<AudioSource>();
    source->playOnAwake = false;
    anim->zvuk = {Tone("star", starLevel), Tone("hint", hintLevel)};
    ads = world.CreateObject("Ads").AddComponent<LevelListener>();
  }
  static std::shared_ptr<AudioClip> Tone(const std::string& name, float level) {
    // One second of mono sound with every sample equal, so a single sample read at any moment of
    // playback tells which clip is playing.
    return AudioClip::Create(name, std::vector<float>(44100, level), 1, 44100);
  }
  // A trigger volume of that name near the hero (its enters are delivered by hand).
  Collider& Volume(const std::string& name) {
    SceneObject& o = world.CreateObject(name);
    // Set well off the origin, so the enter a test delivers by hand is not joined by one from
    // physics.
    o.GetTransform().SetPosition({0, 10, 10});
    auto* c = o.AddComponent<SphereCollider>();
    c->SetTrigger(true);
    return *c;
  }
  float Sound() {
    float sample = 0;
    source->GetOutputData(&sample, 1, 0);
    return sample;
  }
  bool Shown(int slot) const { return anim->objekty[slot]->ActiveSelf(); }
  std::vector<bool> Slots() const {
    std::vector<bool> out;
    for (auto& o : anim->objekty) out.push_back(o->ActiveSelf());
    return out;
  }
  KeyValueStore& Store() { return world.Store(); }

  AudioSource* source = nullptr;
  LevelListener* ads = nullptr;
};

TEST_F(HeroAnimLevelTest, AStarCountsIsRemovedAndPlaysTheStarSound) {
  Frames(1);
  // Held as a Ref because the enter destroys the object: the Ref then tests false, where a plain
  // reference would dangle.
  Ref<SceneObject> star = &Volume("HVEZDA").Owner();
  anim->OnTriggerEnter(*star->GetComponent<Collider>());
  EXPECT_EQ(anim->counter, 1);
  Frames(1);
  EXPECT_FALSE(star);
  EXPECT_FLOAT_EQ(Sound(), starLevel);
  EXPECT_EQ(ads->shown, 0);
}

TEST_F(HeroAnimLevelTest, TheJumpDownHintShowsForThreeSecondsWithItsSound) {
  Frames(1);
  Ref<SceneObject> volume = &Volume("JUMP DOWN TRIGGER").Owner();
  anim->OnTriggerEnter(*volume->GetComponent<Collider>());
  EXPECT_TRUE(Shown(9));
  Frames(1);
  EXPECT_FALSE(volume);
  EXPECT_FLOAT_EQ(Sound(), hintLevel);
  EXPECT_EQ(anim->counter, 0);
  // With the frame above this makes 145 frames of 0.02 s, or 2.9 s. The ten after it reach 3.1 s,
  // just past the hint's three seconds.
  Frames(144);  // 2.9 s after the hint
  EXPECT_TRUE(Shown(9));
  Frames(10);
  EXPECT_FALSE(Shown(9));
}

TEST_F(HeroAnimLevelTest, TheDeathVolumeShowsThePanelAndAsksForAnAdWithoutFreezing) {
  Frames(1);
  Ref<SceneObject> volume = &Volume("DEAD TRIGGER").Owner();
  anim->OnTriggerEnter(*volume->GetComponent<Collider>());
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(7));
  EXPECT_TRUE(Shown(8));
  EXPECT_EQ(ads->shown, 1);
  // 60 frames are 1.2 s, twice the delay after which a death by hits freezes time, so a freeze
  // would have shown by now.
  Frames(60);
  EXPECT_TRUE(volume);
  EXPECT_EQ(world.time.TimeScale(), 1.0f);
}

TEST_F(HeroAnimLevelTest, VolumesOfOtherNamesAreIgnored) {
  Frames(1);
  std::vector<bool> before = Slots();
  // The first three differ from real names only in case or a trailing space, so matching must be
  // exact.
  for (const char* name : {"hvezda", "EndGameTrigger", "DEAD TRIGGER ", "WaterTrigger"}) {
    Ref<SceneObject> volume = &Volume(name).Owner();
    anim->OnTriggerEnter(*volume->GetComponent<Collider>());
    Frames(1);
    EXPECT_TRUE(volume) << name;
  }
  EXPECT_EQ(Slots(), before);
  EXPECT_EQ(anim->counter, 0);
  EXPECT_EQ(ads->shown, 0);
  // With no level chosen, an end would store its count under "0", so the missing key shows that no
  // end rule ran.
  EXPECT_FALSE(Store().HasKey("0"));
}

// The end volume: the panel, the stars of this run, the best count kept under the level's key.
TEST_F(HeroAnimLevelTest, TheEndStoresTheBestStarCountAndShowsTheRunsStars) {
  struct Case {
    const char* name;
    int stars;                // collected in this run
    std::optional<int> best;  // stored before; none: absent
    int stored;               // afterwards
  };
  const Case cases[] = {
      {.name = "first run with none", .stars = 0, .best = std::nullopt, .stored = 0},
      {.name = "none over a stored 0", .stars = 0, .best = 0, .stored = 0},
      {.name = "none leaves a stored 2", .stars = 0, .best = 2, .stored = 2},
      {.name = "fewer leave the best", .stars = 1, .best = 3, .stored = 3},
      {.name = "as many write it again", .stars = 2, .best = 2, .stored = 2},
      {.name = "more raise it", .stars = 3, .best = 1, .stored = 3},
  };
  Frames(1);
  Collider& end = Volume("EndGameTRigger");
  Store().SetInt("level", 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left its result here, and "absent" must differ from a stored 0.
    Store().DeleteKey("4");
    if (c.best) Store().SetInt("4", *c.best);
    // Panel and icons stay on after an end, so without this a case could pass on slots shown by
    // the one before.
    for (auto& o : anim->objekty) o->SetActive(false);
    anim->counter = c.stars;
    anim->OnTriggerEnter(end);
    EXPECT_TRUE(Shown(1));
    // The fallback of -1 tells a missing key from a stored 0: a first run without stars must still
    // write its 0.
    EXPECT_EQ(Store().GetInt("4", -1), c.stored);
    for (int icon = 0; icon < 3; ++icon) EXPECT_EQ(Shown(2 + icon), icon < c.stars) << "icon " << icon;
    EXPECT_FALSE(Shown(5));
  }
  EXPECT_EQ(ads->shown, static_cast<int>(std::size(cases)));
  // The event carries the run's own stars, not the best: the fourth case reports 1 although 3
  // stays stored.
  EXPECT_EQ(ads->endStars, (std::vector<int32_t>{0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(world.time.TimeScale(), 1.0f);
}

TEST_F(HeroAnimLevelTest, WithoutAChosenLevelTheBestGoesUnderZero) {
  Frames(1);
  anim->counter = 2;
  anim->OnTriggerEnter(Volume("EndGameTRigger"));
  EXPECT_EQ(Store().GetInt("0", -1), 2);
}

TEST_F(HeroAnimLevelTest, StarsCollectedOnTheWayShowOnThePanelAtTheEnd) {
  Frames(1);
  Store().SetInt("level", 1);
  // Each enter needs a new volume, since a star is removed once collected.
  for (int i = 0; i < 2; ++i) anim->OnTriggerEnter(Volume("HVEZDA"));
  anim->OnTriggerEnter(Volume("EndGameTRigger"));
  EXPECT_EQ(Store().GetInt("1"), 2);
  EXPECT_TRUE(Shown(2));
  EXPECT_TRUE(Shown(3));
  EXPECT_FALSE(Shown(4));
}

TEST_F(HeroAnimLevelTest, TheTwentiethHitKillsAndTimeFreezesSixTenthsOfASecondLater) {
  Frames(1);
  std::vector<bool> alive = Slots();
  // A hit costs 5 of 100 health: 19 hits leave 100 - 95 = 5, and the next brings it to 0.
  for (int hit = 1; hit <= 19; ++hit) anim->utok();
  EXPECT_EQ(anim->zivoty, 5);
  EXPECT_EQ(Slots(), alive);
  EXPECT_EQ(ads->shown, 0);

  anim->utok();
  EXPECT_EQ(anim->zivoty, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(7));
  EXPECT_FALSE(Shown(8));
  EXPECT_EQ(ads->shown, 1);
  // The wait below ends at the freeze, or after 2 s of game time if none comes.
  double died = world.time.GameTimePrecise();
  while (world.time.TimeScale() > 0 && world.time.GameTimePrecise() < died + 2) Frames(1);
  EXPECT_EQ(world.time.TimeScale(), 0.0f);
  // The time scale is read only between frames, so the freeze may be seen up to one frame late.
  EXPECT_NEAR(world.time.GameTimePrecise() - died, 0.6, frameTime + 1e-4);

  anim->utok();  // a hit after death asks again
  EXPECT_EQ(anim->zivoty, -5);
  EXPECT_EQ(ads->shown, 2);
}

// Past the flag the hero stands: it takes no hits and no death volume, so the death panel never
// shows over the level-complete one.
TEST_F(HeroAnimLevelTest, AWonLevelCannotBeLost) {
  Frames(1);
  // Turns the hint on first, so that the end has something to hide.
  anim->OnTriggerEnter(Volume("JUMP DOWN TRIGGER"));
  anim->OnTriggerEnter(Volume("EndGameTRigger"));
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(9)) << "no hint over the panel";
  EXPECT_FALSE(motor->canMove) << "the keys move it no more";
  // 25 hits would cost 125 health, more than the full 100, if they still counted.
  for (int hit = 1; hit <= 25; ++hit) anim->utok();
  anim->OnTriggerEnter(Volume("DEAD TRIGGER"));
  Frames(60);
  EXPECT_EQ(anim->zivoty, 100);
  EXPECT_FALSE(Shown(0));
  EXPECT_EQ(ads->shown, 1) << "the level end's ad only";
  EXPECT_EQ(world.time.TimeScale(), 1.0f);
}

TEST_F(HeroAnimLevelTest, ALevelWithoutListenersOrSlotsStillRunsItsRules) {
  world.Destroy(&ads->Owner());
  anim->objekty.clear();
  Frames(1);
  Store().SetInt("level", 2);
  anim->counter = 3;
  anim->OnTriggerEnter(Volume("DEAD TRIGGER"));
  anim->OnTriggerEnter(Volume("JUMP DOWN TRIGGER"));
  // Death comes before the end here, and the end still stores its stars: winning blocks a later
  // death, but dying does not block a later end.
  for (int hit = 0; hit < 20; ++hit) anim->utok();
  anim->OnTriggerEnter(Volume("EndGameTRigger"));
  EXPECT_EQ(Store().GetInt("2"), 3);
  // 40 frames are 0.8 s, past the 0.6 s delay, so the freeze set off by the twentieth hit still
  // arrives after the level end.
  Frames(40);
  EXPECT_EQ(world.time.TimeScale(), 0.0f);
}

// Hits come from the enemies' attack, which calls utok by name on its target's component.
TEST_F(HeroAnimLevelTest, HitsAndTheDeathFreezeAreCallableByName) {
  Frames(1);
  // Callers find these methods by string, so a rename would compile and fail only at run time.
  for (const char* m : {"utok", "vypniSkokLabel", "pausee"}) EXPECT_TRUE(anim->Type().FindMethod(m)) << m;
  anim->Type().FindMethod("utok")->call(*anim, {}, nullptr);
  EXPECT_EQ(anim->zivoty, 95);
}

}  // namespace
}  // namespace sg
