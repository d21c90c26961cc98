/*
 * Runs a rotating promo banner through repeated starts of the game and checks which slot shows,
 * what is stored and which page a click opens. Start() replaces the previous rotator but keeps the
 * store, so the last index, the start counter and the switched-off slots carry over. The reset and
 * tizen fields are copied to the rotator inside Start(), so a test sets them beforehand.
 * Rotation() then samples the visible slot as time passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/ads/Poutac.h"
#include "platform/services/UriOpener.h"
#include "platform/store/KeyValueStore.h"

namespace sg {
namespace {

constexpr float step = 0.1f;

// A promo banner with three slots, made the way its scene makes it: banners hidden, each a child
// of the rotator's object. Each Start() is one start of the game with the same store.
class PoutacTest : public test::WorldTest {
 protected:
  Poutac* Start(int slots = 3) {
    // The old rotator goes before the new one is made, so that the path lookups in Shown() cannot
    // meet two objects named "Poutac".
    if (rotator) world.Destroy(&rotator->Owner());
    Frames(1);
    SceneObject& o = world.CreateObject("Poutac");
    o.SetActive(false);  // fields first, as a scene load sets them before waking
    rotator = o.AddComponent<Poutac>();
    // Banner, list position and game id share one number: a click on slot 1 opens game1 and sets
    // "vypnout1".
    for (int i = 0; i < slots; ++i) {
      SceneObject& banner = world.CreateObject("Banner" + std::to_string(i), &o.GetTransform());
      banner.SetActive(false);
      rotator->poutac.push_back(&banner);
      rotator->ID_hry.push_back("com.stargrip.game" + std::to_string(i));
    }
    rotator->reset = reset;
    rotator->tizen = tizen;
    o.SetActive(true);
    return rotator;
  }
  void Seconds(float s) {
    for (int i = 0; i < std::lround(s / step); ++i) world.Step(step);
  }
  // The slot shown now, -1 for none.
  int Shown() const {
    int shown = -1;
    for (int i = 0; i < 3; ++i)
      if (SceneObject* b = world.FindByPath("Poutac/Banner" + std::to_string(i)); b && b->ActiveInHierarchy()) {
        EXPECT_EQ(shown, -1) << "two banners at once";
        shown = i;
      }
    return shown;
  }
  // The first slot a start shows, and those that follow every 6 s.
  std::vector<int> Rotation(int shows) {
    std::vector<int> out;
    // Shifts the samples to about 0.3, 6.3 and 12.3 s, between the changes and not on them.
    Seconds(0.3f);
    for (int i = 0; i < shows; ++i) {
      out.push_back(Shown());
      Seconds(6);
    }
    return out;
  }

  KeyValueStore& store = world.Store();
  Poutac* rotator = nullptr;
  bool reset = false;
  bool tizen = false;
};

using Slots = std::vector<int>;

TEST_F(PoutacTest, BannersRotateEverySixSecondsAndEachStartGoesOnFromTheLast) {
  Start();
  EXPECT_EQ(Rotation(4), (Slots{0, 1, 2, 0}));  // the very first start
  EXPECT_EQ(store.GetInt("poutac"), 1);
  struct Case {
    const char* name;
    int storedIndex;
    int first;
  };
  // A stored index in range leads to the next slot, so 1 gives 2 and then 0. An index outside the
  // list restarts at 0: 7 does not become (7 + 1) % 3 = 2.
  const std::vector<Case> cases = {
      {"after slot 0", 0, 1},          {"after slot 1", 1, 2},
      {"after the last slot", 2, 0},   {"after a slot since removed", 7, 0},
      {"after a broken value", -4, 0},
  };
  for (const Case& c : cases) {
    store.SetInt("index", c.storedIndex);
    Start();
    EXPECT_EQ(Rotation(2), (Slots{c.first, (c.first + 1) % 3})) << c.name;
  }
}

TEST_F(PoutacTest, TheStartCounterCyclesOverStartsAfterTheFirst) {
  std::vector<int> counter;
  for (int i = 0; i < 5; ++i) {
    Start();
    Seconds(1.5f);
    counter.push_back(store.GetInt("indexNahoda"));
  }
  EXPECT_EQ(counter, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(PoutacTest, SwitchedOffSlotsAreSkipped) {
  struct Case {
    const char* name;
    std::vector<int> off;
    int storedIndex;
    Slots rotation;
  };
  // With slot 1 off and 0 stored, the search passes 1 and shows 2, goes on to 0, then passes 1
  // again to 2. With a single slot left, that slot repeats.
  const std::vector<Case> cases = {
      {"the two after the stored one: wraps to slot 0", {1, 2}, 0, {0, 0, 0}},
      {"the middle one", {1}, 0, {2, 0, 2}},
      {"the first one", {0}, 1, {2, 1, 2}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) store.SetInt("vypnout" + std::to_string(i), 0);
    for (int i : c.off) store.SetInt("vypnout" + std::to_string(i), 1);
    // The value a first start leaves behind, set so that the first case also counts as a later
    // start and uses the stored index.
    store.SetInt("poutac", 1);
    store.SetInt("index", c.storedIndex);
    Start();
    EXPECT_EQ(Rotation(3), c.rotation) << c.name;
  }
}

TEST_F(PoutacTest, AClickedBannerOpensItsStorePageAndIsNeverShownAgain) {
  Start();
  Seconds(6.3f);
  ASSERT_EQ(Shown(), 1);
  rotator->Odkliknuto();
  EXPECT_EQ(world.System<UriOpener>().Requests(), (std::vector<std::string>{"market://details?id=com.stargrip.game1"}));
  EXPECT_EQ(store.GetInt("vypnout1"), 1);
  // Together with the 0.2 s below, this brackets the delay: still active 0.9 s after the click,
  // hidden by 1.1 s.
  Seconds(0.9f);
  EXPECT_TRUE(rotator->Owner().ActiveSelf());
  Seconds(0.2f);
  EXPECT_FALSE(rotator->Owner().ActiveSelf());
  for (int start = 0; start < 3; ++start) {
    Start();
    for (int shown : Rotation(3)) EXPECT_NE(shown, 1) << "start " << start;
  }
  reset = true;  // forgets the click
  Start();
  EXPECT_EQ(Rotation(2), (Slots{0, 1}));
  EXPECT_EQ(store.GetInt("vypnout1"), 0);
}

TEST_F(PoutacTest, TheTizenBuildLinksToItsStore) {
  tizen = true;
  Start();
  Seconds(0.3f);
  rotator->Odkliknuto();
  EXPECT_EQ(world.System<UriOpener>().Requests(),
            (std::vector<std::string>{"tizenstore://ProductDetail/com.stargrip.game0"}));
  EXPECT_TRUE(world.log.Contains(LogLevel::Info, "tizenstore://ProductDetail/com.stargrip.game0"));
}

TEST_F(PoutacTest, ItHidesWhenEverySlotIsOffOrOnTheBackKey) {
  for (int i = 0; i < 3; ++i) store.SetInt("vypnout" + std::to_string(i), 1);
  Start();
  // No frame has run since the rotator was activated, so it must hide while waking.
  EXPECT_FALSE(rotator->Owner().ActiveSelf());
  EXPECT_TRUE(world.log.Contains(LogLevel::Info, "vypnuto"));
  store.SetInt("vypnout2", 0);
  Start();
  Seconds(1);
  EXPECT_EQ(Shown(), 2);
  world.input.PressKey("Escape");
  // The key is held for one step, and the rotator is still active after it; hiding comes within
  // the next two.
  Seconds(0.1f);
  world.input.ReleaseKey("Escape");
  EXPECT_TRUE(rotator->Owner().ActiveSelf());
  Seconds(0.2f);
  EXPECT_FALSE(rotator->Owner().ActiveSelf());
  int index = rotator->Index;
  Seconds(12);  // hidden, it no longer rotates
  EXPECT_EQ(rotator->Index, index);
}

TEST_F(PoutacTest, BannersMissingFromTheSceneLeaveNothingToShowAndNoHang) {
  Start();
  // The slots are still switched on in the store, but their objects are gone. The search for a
  // slot must give up with a warning, or the steps below would never return.
  for (auto& slot : rotator->poutac) world.Destroy(slot.Get());
  Seconds(0.3f);
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "no banner left to show"));
}

}  // namespace
}  // namespace sg
