#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ai/core/AIBehaviors.h"
#include "ai/core/BaseState.h"
#include "game/ads/InterstitialAd.h"
#include "game/hud/guiskript.h"
#include "game/level/PanelButtons.h"
#include "hero/HeroAnim.h"
#include "hero/HeroPhysic.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Advertisement.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"

namespace sg {
namespace {

// The game scene "1" as the menu starts it: the level stored under "level", then the scene.
class LevelOneScene : public ::testing::Test {
 protected:
  void Start(int level, uint64_t seed = 1) {
    world = std::make_unique<World>(WorldOptions{SG_SOURCE_DIR "/content", {}, seed, false});
    world->input.SetScreenSize(1280, 720);
    world->Store().SetInt("level", level);
    std::string error;
    ASSERT_TRUE(world->LoadSceneNow("1", &error)) << error;
    Frames(1);
    anim = world->FindByPath("Hero")->GetComponent<HeroAnim>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(0.02f);
  }
  bool Active(const std::string& path) const {
    SceneObject* o = world->FindByPath(path);
    EXPECT_TRUE(o) << path;
    return o && o->ActiveSelf();
  }
  std::vector<std::string> ActiveChildren(const std::string& group) const {
    std::vector<std::string> out;
    for (Transform* c : world->FindByPath(group)->GetTransform().Children())
      if (c->Owner().ActiveSelf()) out.push_back(c->Owner().name);
    return out;
  }
  // Which spawn point the hero stands on, and which sky is up.
  int Spawn() const {
    Vector3 at = world->FindByPath("Hero")->GetTransform().Position();
    for (int i = 0; i < 4; ++i) {
      Vector3 p = world->FindByPath("StartArea/SpawnPoints/Spawn" + std::to_string(i))->GetTransform().Position();
      if (std::abs(p.x - at.x) < 0.01f && std::abs(p.z - at.z) < 0.01f) return i;
    }
    return -1;
  }
  std::string Sky() const { return RenderSettings::Sky(*world)->name; }

  std::unique_ptr<World> world;
  HeroAnim* anim = nullptr;
};

TEST_F(LevelOneScene, StartsTheChosenLevelWithTheBannerAndTheFirstCheckpoint) {
  Start(1);
  for (const LogEntry& e : world->log.Entries()) EXPECT_EQ(e.level, LogLevel::Info) << e.text;
  EXPECT_TRUE(Active("HUD/StartBanner"));
  EXPECT_EQ(
      ActiveChildren("Levels/Level1"),
      (std::vector<std::string>{"RunPrompt", "StarPrompt", "JumpPrompt", "FlagPrompt", "HVEZDA", "HVEZDA", "HVEZDA",
                                "Checkpoint1", "JUMP DOWN TRIGGER", "JUMP DOWN TRIGGER", "EndGameTRigger"}));
  for (const char* panel : {"HUD/DeathPanel", "HUD/LevelCompletePanel", "HUD/JumpHint"}) EXPECT_FALSE(Active(panel));
  EXPECT_TRUE(Active("HUD/Prompt"));  // the hero stands in the first prompt's volume
  Frames(155);
  EXPECT_FALSE(Active("HUD/StartBanner"));
}

// A newcomer's run of level 1 holding forward: what the prompt label shows, frame by frame.
struct Shown {
  std::string text;  // empty while the label is hidden
  float time, z;
  int stars;
};

class LevelOneTeaching : public LevelOneScene {
 protected:
  static constexpr float gapEdge = 14.0f;  // where the street's first floor ends
  // Holds forward from 0.5 s on; jumps when the hero is at each of `jumpsAt` (metres along).
  std::vector<Shown> Run(const std::vector<float>& jumpsAt, float seconds) {
    Start(1);
    std::vector<Shown> seen;
    size_t jumps = 0;
    int jumpedAt = -1;
    for (int frame = 0; frame * 0.02f < seconds; ++frame) {
      if (frame == 25) world->input.PressKey("W");
      float z = world->FindByPath("Hero")->GetTransform().Position().z;
      if (jumps < jumpsAt.size() && z >= jumpsAt[jumps]) {
        world->input.PressKey("Space");
        jumpedAt = frame;
        ++jumps;
      } else if (jumpedAt >= 0 && frame == jumpedAt + 5) {
        world->input.ReleaseKey("Space");  // a press as long as a finger's tap
      }
      Frames(1);
      auto* label = world->FindByPath("HUD/Prompt")->GetComponent<UILabel>();
      seen.push_back({Active("HUD/Prompt") ? label->text : "", frame * 0.02f, z, anim->counter});
    }
    return seen;
  }
  // The prompts in the order they showed.
  static std::vector<std::string> Order(const std::vector<Shown>& seen) {
    std::vector<std::string> out;
    for (const Shown& s : seen)
      if (!s.text.empty() && (out.empty() || out.back() != s.text)) out.push_back(s.text);
    return out;
  }
  static float FirstTime(const std::vector<Shown>& seen, const std::function<bool(const Shown&)>& when) {
    for (const Shown& s : seen)
      if (when(s)) return s.time;
    return -1;
  }
};

TEST_F(LevelOneTeaching, EachPromptShowsBeforeItsMoveAndGoesOnceDone) {
  std::vector<Shown> seen = Run({13.0f, 67.0f}, 28.0f);  // both gaps
  EXPECT_EQ(Order(seen), (std::vector<std::string>{"Hold W or ^ to run", "Run through the star",
                                                   "Gap! Hold Jump (Space)", "Run to the flag"}));
  float starPrompt = FirstTime(seen, [](const Shown& s) { return s.text == "Run through the star"; });
  float firstStar = FirstTime(seen, [](const Shown& s) { return s.stars == 1; });
  EXPECT_GE(starPrompt, 0);
  EXPECT_LT(starPrompt, firstStar);
  float gapPrompt = FirstTime(seen, [](const Shown& s) { return s.text == "Gap! Hold Jump (Space)"; });
  float atTheGap = FirstTime(seen, [](const Shown& s) { return s.z >= gapEdge; });
  EXPECT_GE(gapPrompt, 0);
  EXPECT_GE(atTheGap - gapPrompt, 1.5f) << "the gap's prompt comes in time to read it";
  // Gone once the gap is jumped: hidden well before the far floor's middle.
  for (const Shown& s : seen) {
    if (s.z > 20.0f) {
      EXPECT_NE(s.text, "Gap! Hold Jump (Space)") << s.time;
    }
  }
  EXPECT_TRUE(Active("HUD/LevelCompletePanel"));
  EXPECT_FALSE(Active("HUD/Prompt")) << "no prompt over the panel";
  EXPECT_EQ(anim->counter, 3);
}

TEST_F(LevelOneTeaching, HoldingForwardIsWarnedOfTheGapBeforeItFalls) {
  std::vector<Shown> seen = Run({}, 8.0f);
  float gapPrompt = FirstTime(seen, [](const Shown& s) { return s.text == "Gap! Hold Jump (Space)"; });
  float atTheGap = FirstTime(seen, [](const Shown& s) { return s.z >= gapEdge; });
  EXPECT_GE(gapPrompt, 0);
  EXPECT_GE(atTheGap - gapPrompt, 1.5f);
  EXPECT_TRUE(Active("HUD/DeathPanel"));  // no jump: the gap is a real one
}

TEST_F(LevelOneScene, WithLevelThreeOnlyTheThirdGroupsChildrenAreOn) {
  Start(3);
  for (int n = 1; n <= 12; ++n) {
    std::string group = "Levels/Level" + std::to_string(n);
    EXPECT_EQ(ActiveChildren(group).empty(), n != 3) << group;
  }
}

TEST_F(LevelOneScene, TheSpawnPointAndTheSkyFollowTheSeed) {
  std::set<int> spawns;
  std::set<std::string> skies;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Start(1, seed);
    int spawn = Spawn();
    std::string sky = Sky();
    Start(1, seed);
    EXPECT_EQ(Spawn(), spawn);
    EXPECT_EQ(Sky(), sky);
    spawns.insert(spawn);
    skies.insert(sky);
  }
  EXPECT_EQ(spawns, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(skies, (std::set<std::string>{"skies/day", "skies/dusk", "skies/night", "skies/overcast"}));
}

// Running on without jumping drops the hero into the gap.
TEST_F(LevelOneScene, FallingIntoTheGapShowsTheDeathPanelAndTimeRunsOn) {
  Start(1);
  world->input.PressKey("W");
  for (int i = 0; i < 400 && !Active("HUD/DeathPanel"); ++i) Frames(1);
  EXPECT_TRUE(Active("HUD/DeathPanel"));
  EXPECT_TRUE(Active("HUD/Pad1"));
  Frames(60);
  EXPECT_EQ(world->time.TimeScale(), 1.0f);
  EXPECT_LT(world->FindByPath("Hero")->GetTransform().Position().y, -3.0f);
}

// The enemies' attack calls utok on the hero; the twentieth hit kills.
TEST_F(LevelOneScene, TwentyHitsKillTheHeroHideThePadsAndFreezeTime) {
  Start(1);
  for (int hit = 0; hit < 19; ++hit) anim->utok();
  EXPECT_FALSE(Active("HUD/DeathPanel"));
  anim->utok();
  EXPECT_TRUE(Active("HUD/DeathPanel"));
  EXPECT_FALSE(Active("HUD/Pad1"));
  EXPECT_FALSE(Active("HUD/Pad2"));
  Frames(29);
  EXPECT_EQ(world->time.TimeScale(), 1.0f);
  Frames(2);
  EXPECT_EQ(world->time.TimeScale(), 0.0f);
}

TEST_F(LevelOneScene, RetryPlaysTheLevelAgainAndNextTheFollowingOne) {
  Start(1);
  for (int hit = 0; hit < 20; ++hit) anim->utok();
  Frames(40);
  auto* buttons = world->FindByPath("HUD")->GetComponent<PanelButtons>();
  ASSERT_TRUE(buttons);
  buttons->Retry();
  Frames(2);
  EXPECT_EQ(world->time.TimeScale(), 1.0f);  // the hero's start sets it again
  EXPECT_FALSE(Active("HUD/DeathPanel"));
  EXPECT_EQ(world->FindByPath("Hero")->GetComponent<HeroAnim>()->zivoty, 100);

  world->FindByPath("HUD")->GetComponent<PanelButtons>()->Next();
  Frames(2);
  EXPECT_EQ(world->Store().GetInt("level"), 2);
  EXPECT_FALSE(ActiveChildren("Levels/Level2").empty());
  EXPECT_TRUE(ActiveChildren("Levels/Level1").empty());
}

// The fort's captain calls the rampart patrols when he sees the hero; their way to him takes
// them down from the ramparts (links), and across each link a patrol carries on with what it was
// doing: on to the call, or after the hero it saw, never back on its round.
TEST_F(LevelOneScene, APatrolCalledForHelpCarriesOnAcrossTheLinks) {
  Start(9);
  Transform& course = world->FindByPath("Levels/Level9/Course")->GetTransform();
  SceneObject* hero = world->FindByPath("Hero");
  const Vector3 inView = course.TransformPoint({-3.0f, 0.0f, 36.0f});  // in the captain's sight
  struct Watch {
    AIBehaviors* agent;
    std::vector<std::string> states;
  };
  std::vector<Watch> patrols;
  for (const char* name : {"WestPatrol", "EastPatrol"})
    patrols.push_back(
        {world->FindByPath(std::string("Levels/Level9/Course/") + name)->GetComponent<AIBehaviors>(), {}});
  for (Watch& w : patrols)
    w.agent->onStateChanged.Add([&w](BaseState* now, BaseState*) { w.states.push_back(now ? now->name : ""); });
  for (int i = 0; i < 600; ++i) {
    hero->GetTransform().SetPosition(inView);
    anim->zivoty = 100;
    Frames(1);
  }
  for (const Watch& w : patrols) {
    std::string seen;
    for (const std::string& s : w.states) seen += s + " ";
    SCOPED_TRACE(w.agent->Owner().name + ": " + seen);
    ASSERT_GE(w.states.size(), 3u);
    EXPECT_EQ(w.states.front(), "Help");
    for (size_t i = 1; i + 1 < w.states.size(); ++i) {
      if (w.states[i] == "Jump") {
        EXPECT_EQ(w.states[i + 1], w.states[i - 1]) << "across link " << i;
      }
    }
  }
}

// The house ad covers the game as an ad does on a phone: it takes every touch, click and key,
// and the level under it waits until it is closed.
TEST_F(LevelOneScene, TheHouseAdTakesEveryInputAndTheLevelWaitsUnderIt) {
  Start(1);
  Advertisement& ads = world->System<Advertisement>();
  ads.interactive = true;
  Frames(100);  // the service has started and the interstitial has loaded
  auto* hud = world->FindByPath("HUD")->GetComponent<guiskript>();
  auto centre = [&](const std::string& path) {
    Rect r = world->FindByPath(path)->GetComponent<UIRect>()->ScreenRect();
    return Vector2{r.x + r.width / 2, r.y + r.height / 2};
  };
  auto tap = [&](Vector2 at) {
    world->input.AddTouch({0, at, TouchPhase::Began});
    Frames(1);
    world->input.AddTouch({0, at, TouchPhase::Ended});
    Frames(1);
  };
  world->FindByPath("Ads")->GetComponent<InterstitialAd>()->ShowAd();
  Frames(1);
  ASSERT_TRUE(ads.Current());
  const Vector3 before = world->FindByPath("Hero")->GetTransform().Position();
  const float clock = hud->cass;

  world->input.PressKey("W");
  world->input.AddTouch({1, centre("HUD/Pad1/Forward"), TouchPhase::Began});
  world->input.SetPointerPosition(centre("HUD/Buttons/Jump"));
  world->input.PressKey("Mouse0");
  Frames(60);
  EXPECT_FALSE(hud->forwardB || hud->gamepaused);
  EXPECT_FALSE(world->input.GetKey("W") || world->input.GetButton("Jump") || world->input.GetButton("Fire1"));
  tap(centre("HUD/Buttons/Pause"));
  EXPECT_FALSE(hud->gamepaused);
  EXPECT_EQ(world->time.TimeScale(), 0.0f);
  EXPECT_LT(Distance(before, world->FindByPath("Hero")->GetTransform().Position()), 0.01f);
  EXPECT_EQ(hud->cass, clock);
  world->input.ReleaseKey("Mouse0");
  world->input.AddTouch({1, centre("HUD/Pad1/Forward"), TouchPhase::Ended});

  // Escape closes the ad and nothing else: the game does not pause behind it.
  world->input.PressKey("Escape");
  Frames(1);
  world->input.ReleaseKey("Escape");
  Frames(2);
  EXPECT_FALSE(ads.Current());
  EXPECT_FALSE(hud->gamepaused);
  EXPECT_EQ(world->time.TimeScale(), 1.0f);
  Frames(30);  // the W still held walks the hero on
  EXPECT_GT(Distance(before, world->FindByPath("Hero")->GetTransform().Position()), 0.1f);
}

// Escape pauses on the desktop as the pause button does and resumes; it leaves the death freeze.
TEST_F(LevelOneScene, EscapePausesAndResumesButLeavesTheDeathFreeze) {
  Start(1);
  auto* hud = world->FindByPath("HUD")->GetComponent<guiskript>();
  auto escape = [&] {
    world->input.PressKey("Escape");
    Frames(1);
    world->input.ReleaseKey("Escape");
    Frames(1);
  };
  escape();
  EXPECT_TRUE(hud->gamepaused);
  EXPECT_TRUE(Active("HUD/PauseMenu"));
  EXPECT_EQ(world->time.TimeScale(), 0.0f);
  escape();
  EXPECT_FALSE(hud->gamepaused);
  EXPECT_FALSE(Active("HUD/PauseMenu"));
  EXPECT_EQ(world->time.TimeScale(), 1.0f);

  for (int hit = 0; hit < 20; ++hit) anim->utok();
  Frames(40);
  ASSERT_EQ(world->time.TimeScale(), 0.0f);
  escape();
  EXPECT_FALSE(hud->gamepaused);
  EXPECT_EQ(world->time.TimeScale(), 0.0f);
}

// The heights end eight metres above the basin: running straight off the last ledge lands hard
// enough to throw the hero into the ragdoll; the stair at its side breaks the drop into three.
TEST_F(LevelOneScene, TheHeightsThrowTheHeroThatSkipsTheStair) {
  struct Case {
    const char* name;
    float across;  // where on the last ledge the hero runs off, along the course's right
    bool ragdoll;
  };
  const Case cases[] = {
      {.name = "straight down", .across = 0.0f, .ragdoll = true},
      {.name = "down the stair", .across = 2.25f, .ragdoll = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(10);
    Transform& course = world->FindByPath("Levels/Level10/Course")->GetTransform();
    SceneObject* hero = world->FindByPath("Hero");
    hero->GetTransform().SetPosition(course.TransformPoint({c.across, -1.95f, 40}));
    hero->GetTransform().SetRotation(course.Rotation());
    Frames(20);
    world->input.PressKey("W");
    bool thrown = false;
    for (int i = 0; i < 250; ++i) {
      Frames(1);
      thrown = thrown || hero->GetComponent<HeroPhysic>()->isRagdoll;
    }
    EXPECT_EQ(thrown, c.ragdoll);
    EXPECT_LT(hero->GetTransform().Position().y, -9.9f);  // down in the basin either way
    world->input.ReleaseKey("W");
  }
}

}  // namespace
}  // namespace sg
