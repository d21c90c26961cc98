/*
 * Checks how a level starts, and the small components used in levels and menus, in worlds built by
 * code rather than loaded from the game's own content. The tests share one pattern: create objects
 * and set the components' public fields, then step frames, then read the resulting state. That
 * order matters, because the components act on their fields from the first frame on, so a value
 * set after it can come too late. Tests that need a particular seed, or a fresh store and log per
 * case, build their own World inside the loop. The checkpoint and countdown tests keep their
 * wiring in fixtures of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/level/Checkpoint.h"
#include "game/level/ReloadLvl.h"
#include "game/level/Rotate.h"
#include "game/level/TimeKiller.h"
#include "game/level/TimerPipe.h"
#include "game/level/levelmanager.h"
#include "game/menu/setStars.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/waypoints/Waypoint.h"
#include "platform/waypoints/WaypointRegistry.h"

namespace sg {
namespace {

// A game scene made in code: the hero, four spawn points, three content groups of two
// switched-off children each, four skies and the start banner.
struct Level {
  // Wires the manager but starts nothing: its work happens in the first frame stepped afterwards.
  // A test can therefore still change the manager's fields between this constructor and that
  // frame. The stored level has to be in place by then too.
  explicit Level(World& world) {
    hero = &world.CreateObject("Hero");
    SceneObject& o = world.CreateObject("Level");
    for (int i = 0; i < 4; ++i) {
      SceneObject& spawn = world.CreateObject("Spawn" + std::to_string(i));
      // The spawn points lie at x = 0, 10, 20 and 30, so no two share a position and Spawn() can
      // tell them apart.
      spawn.GetTransform().SetPosition({10.0f * i, 1, 0});
      spawns.push_back(&spawn.GetTransform());
      auto sky = std::make_shared<SkyMaterial>();
      sky->name = "sky" + std::to_string(i);
      skies.push_back(sky);
    }
    for (int g = 0; g < 3; ++g) {
      SceneObject& group = world.CreateObject("Group" + std::to_string(g + 1));
      group.SetActive(g == 1);  // the groups keep their own state
      for (int c = 0; c < 2; ++c)
        world.CreateObject("Part" + std::to_string(c), &group.GetTransform()).SetActive(false);
      groups.push_back(&group);
    }
    banner = &world.CreateObject("Banner");
    banner->SetActive(false);
    manager = o.AddComponent<levelmanager>();
    manager->hrac = hero;
    for (Transform* t : spawns) manager->spawnpointy.push_back(t);
    for (SceneObject* g : groups) manager->levely.push_back(g);
    manager->materialy = skies;
    manager->zacatek = banner;
  }
  // Finds the spawn point by exact position, which works because the bare hero has no body here
  // that could move it after it is placed. Gives -1 when the hero stands on none of them.
  int Spawn() const {
    for (size_t i = 0; i < spawns.size(); ++i)
      if (hero->GetTransform().Position() == spawns[i]->Position()) return static_cast<int>(i);
    return -1;
  }
  // Takes a zero-based index while the stored level counts from 1: level 3 is Children(2).
  std::vector<bool> Children(int group) const {
    std::vector<bool> out;
    for (Transform* c : groups[group]->GetTransform().Children()) out.push_back(c->Owner().ActiveSelf());
    return out;
  }

  // Apart from the skies, these are plain pointers to objects the world owns, so the World must be
  // declared before its Level and outlive it.
  SceneObject* hero;
  std::vector<Transform*> spawns;
  std::vector<std::shared_ptr<SkyMaterial>> skies;
  std::vector<SceneObject*> groups;
  SceneObject* banner;
  levelmanager* manager;
};

using LevelStartTest = test::WorldTest;

TEST_F(LevelStartTest, OnlyTheChosenGroupsChildrenAreSwitchedOn) {
  world.Store().SetInt("level", 3);
  Level level(world);
  Frames(1);
  EXPECT_EQ(level.Children(2), (std::vector<bool>{true, true}));
  EXPECT_FALSE(level.groups[2]->ActiveSelf());  // the group itself is not switched
  EXPECT_EQ(level.Children(0), (std::vector<bool>{false, false}));
  EXPECT_EQ(level.Children(1), (std::vector<bool>{false, false}));
  EXPECT_TRUE(level.groups[1]->ActiveSelf());
  EXPECT_FALSE(level.groups[0]->ActiveSelf());
}

TEST_F(LevelStartTest, ALevelWithoutAGroupSwitchesNothingOnAndSaysSo) {
  // With three groups the levels 1 to 3 have content; 0 and 4 lie just outside that range on
  // either side.
  for (int stored : {0, 4, -1}) {
    SCOPED_TRACE(stored);
    World w(WorldOptions{dir, {}, 1, false});
    w.Store().SetInt("level", stored);
    Level level(w);
    w.Step(0.02f);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(level.Children(g), (std::vector<bool>{false, false}));
    ASSERT_FALSE(w.log.Entries().empty());
    // Looks at the last entry only, so anything logged later in the same step would fail this
    // check.
    EXPECT_NE(w.log.Entries().back().text.find("no content group for level " + std::to_string(stored)),
              std::string::npos);
    EXPECT_TRUE(level.banner->ActiveSelf());  // the rest of the start goes on
  }
}

TEST_F(LevelStartTest, TheBannerShowsForThreeSeconds) {
  world.Store().SetInt("level", 1);
  Level level(world);
  Frames(1);
  EXPECT_TRUE(level.banner->ActiveSelf());
  Frames(145);  // 2.9 s
  EXPECT_TRUE(level.banner->ActiveSelf());
  // 156 frames in all, 3.12 s, which is just past the three seconds.
  Frames(10);
  EXPECT_FALSE(level.banner->ActiveSelf());
}

// The spawn point and then the sky are the world's first two draws from 0 to 3.
TEST_F(LevelStartTest, TheSpawnPointAndTheSkyFollowTheSeed) {
  std::set<int> spawnsSeen, skiesSeen;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    World w(WorldOptions{dir, {}, seed, false});
    w.Store().SetInt("level", 1);
    Level level(w);
    w.Step(0.02f);
    // A second generator with the same seed replays the world's draws. The order is part of the
    // check: another draw before these two, or the sky drawn first, would shift the results.
    Random expected(seed);
    int spawn = expected.Range(0, 4);
    int sky = expected.Range(0, 4);
    EXPECT_EQ(level.Spawn(), spawn);
    EXPECT_EQ(RenderSettings::Sky(w), level.skies[sky]);
    spawnsSeen.insert(spawn);
    skiesSeen.insert(sky);
  }
  // Shows that the 24 seeds reach all four values, so the comparisons above did not pass on a few
  // lucky ones.
  EXPECT_EQ(spawnsSeen.size(), 4u);
  EXPECT_EQ(skiesSeen.size(), 4u);
}

TEST_F(LevelStartTest, MissingSpawnPointsAndSkiesAreSkipped) {
  world.Store().SetInt("level", 1);
  Level level(world);
  // The lists are emptied before the first frame, so the manager starts without them.
  level.manager->spawnpointy.clear();
  level.manager->materialy.clear();
  level.manager->zacatek = nullptr;
  level.hero->GetTransform().SetPosition({1, 2, 3});
  Frames(1);
  EXPECT_EQ(level.hero->GetTransform().Position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(level.Children(0), (std::vector<bool>{true, true}));
  // Four seconds, past the moment a banner would be hidden: the missing one must not stop the run.
  // Nothing is asserted after it; getting through the frames is the test.
  Frames(200);
}

// Icons for one level's stored best.
TEST_F(LevelStartTest, StarIconsShowTheStoredBest) {
  // With no stored value the key is not written at all, which differs from a stored 0. The cases
  // also pin both limits: a best of 7 lights three icons and -2 lights none, and levels 0 and 13
  // show nothing although a 3 is stored for them.
  struct Case {
    const char* name;
    int level;
    std::optional<int> stored;
    int shown;
  };
  const Case cases[] = {
      {.name = "none stored", .level = 5, .stored = std::nullopt, .shown = 0},
      {.name = "best 0", .level = 5, .stored = 0, .shown = 0},
      {.name = "best 2", .level = 5, .stored = 2, .shown = 2},
      {.name = "twelfth level", .level = 12, .stored = 3, .shown = 3},
      {.name = "more than the icons", .level = 5, .stored = 7, .shown = 3},
      {.name = "negative", .level = 5, .stored = -2, .shown = 0},
      {.name = "level 13", .level = 13, .stored = 3, .shown = 0},
      {.name = "level 0", .level = 0, .stored = 3, .shown = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(WorldOptions{dir, {}, 1, false});
    // The key is the bare level number, so level 12 is stored under "12".
    if (c.stored) w.Store().SetInt(std::to_string(c.level), *c.stored);
    auto* stars = w.CreateObject("Stars").AddComponent<setStars>();
    stars->level = c.level;
    std::vector<SceneObject*> icons;
    for (int i = 0; i < 3; ++i) {
      icons.push_back(&w.CreateObject("Star" + std::to_string(i)));
      stars->hvezdy.push_back(icons.back());
    }
    w.Step(0.02f);
    // Icons light from the left: a best of 2 turns on icons 0 and 1 and leaves 2 off.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icons[i]->ActiveSelf(), i < c.shown) << "icon " << i;
  }
}

TEST_F(LevelStartTest, TheSpinnerTurnsAHundredDegreesASecondAndKeepsItsTilt) {
  SceneObject& o = world.CreateObject("Star");
  o.GetTransform().SetEulerAngles({20, 30, 0});
  o.AddComponent<Rotate>();
  Frames(1);  // starts; the first frame's time step is 0.02 s
  Frames(25);
  Vector3 e = o.GetTransform().EulerAngles();
  EXPECT_NEAR(e.x, 20, 1e-3);
  // 26 frames of 0.02 s make 0.52 s, so the turn is 52 degrees, from 30 to 82.
  EXPECT_NEAR(e.y, 30 + 100 * 0.52f, 1e-2);
  // At time scale 0 the spinner must stand still, however many frames pass.
  world.time.SetTimeScale(0);
  Frames(10);
  EXPECT_NEAR(o.GetTransform().EulerAngles().y, e.y, 1e-4);
}

TEST_F(LevelStartTest, ATimeKillerRemovesItsObjectLifeTimeAfterEachEnable) {
  // The Ref turns false once the object is destroyed, which a plain pointer could not show.
  Ref<SceneObject> o = &world.CreateObject("Spark");
  o->SetActive(false);
  o->AddComponent<TimeKiller>()->lifeTime = 0.5f;
  Frames(50);
  EXPECT_TRUE(o);  // not before it is enabled
  o->SetActive(true);
  // The life time of 0.5 s is 25 frames. The checks sit one frame either side of it, at 24 and at
  // 26, and the 50 frames spent switched off do not count.
  Frames(24);
  EXPECT_TRUE(o);
  Frames(2);
  EXPECT_FALSE(o);
}

TEST_F(LevelStartTest, TheReloadKeysLoadTheBuildsFirstAndSecondScene) {
  Write("build.json", R"({"scenes": ["mainMenu", "1"]})");
  // Both scenes carry the component, since loading a scene replaces the objects and the keys must
  // still work in the new one.
  Write("scenes/mainMenu.json", R"({"objects": [{"name": "Menu", "components": [{"type": "ReloadLvl"}]}]})");
  Write("scenes/1.json", R"({"objects": [{"name": "Game", "components": [{"type": "ReloadLvl"}]}]})");
  std::string error;
  ASSERT_TRUE(world.LoadSceneNow("mainMenu", &error)) << error;
  Frames(1);
  world.input.PressKey("9");
  Frames(1);
  EXPECT_EQ(world.SceneName(), "1");
  world.input.ReleaseKey("9");
  Frames(3);
  EXPECT_EQ(world.SceneName(), "1");  // held keys do nothing
  // Both keys go down before the same frame, so only one of the two loads can decide the scene.
  world.input.PressKey("0");
  world.input.PressKey("9");
  Frames(1);
  EXPECT_EQ(world.SceneName(), "mainMenu");  // "0" wins
}

// A chain of three checkpoints, the first live; each has a trigger box and a marker, kept on
// an object of its own so that it goes on showing whether its checkpoint is live or not.
class CheckpointTest : public test::WorldTest {
 protected:
  // The last checkpoint gets no successor, which is the end of the chain. The 10 m spacing keeps a
  // body dropped through one box away from the others.
  CheckpointTest() {
    world.CreateObject("Waypoints").AddComponent<WaypointRegistry>();
    for (int i = 0; i < 3; ++i) {
      SceneObject& o = world.CreateObject("Checkpoint" + std::to_string(i));
      o.GetTransform().SetPosition({10.0f * i, 1, 0});
      o.AddComponent<BoxCollider>()->SetTrigger(true);
      points.push_back(o.AddComponent<Checkpoint>());
      markers.push_back(world.CreateObject("Marker" + std::to_string(i)).AddComponent<Waypoint>());
      points.back()->m_Waypoint = markers.back();
    }
    points[0]->m_StartEnabled = true;
    points[0]->m_NextCheckpoint = points[1];
    points[1]->m_NextCheckpoint = points[2];
  }
  // Reads the checkpoints even after they have handed on, so it relies on them being switched off
  // and not destroyed.
  std::vector<bool> Live() const {
    std::vector<bool> out;
    for (Checkpoint* p : points) out.push_back(p->Owner().ActiveSelf());
    return out;
  }
  std::vector<bool> Marked() const {
    std::vector<bool> out;
    for (Waypoint* w : markers) out.push_back(w->displayStyle == Waypoint::DisplayStyle::Normal);
    return out;
  }
  // Drops a small body through checkpoint i.
  void Drop(int i) {
    // The crate starts two metres above the checkpoint's centre and falls for 50 frames, one
    // second, through the trigger. It is no hero, which shows that the checkpoint does not ask who
    // enters. Destroying it keeps it out of the next drop.
    SceneObject& o = world.CreateObject("Crate");
    o.GetTransform().SetPosition({10.0f * i, 3, 0});
    o.AddComponent<SphereCollider>()->SetRadius(0.2f);
    o.AddComponent<RigidBody>();
    Frames(50);
    world.Destroy(&o);
  }
  std::vector<Checkpoint*> points;
  std::vector<Waypoint*> markers;
};

TEST_F(CheckpointTest, OnlyTheStartCheckpointIsLiveAtFirst) {
  // The start flag takes effect in this frame: before it, the other two checkpoints have not yet
  // been switched off.
  Frames(1);
  EXPECT_EQ(Live(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Marked(), (std::vector<bool>{true, false, false}));
}

TEST_F(CheckpointTest, AnythingThatEntersHandsTheChainOnAndTheLastOneOnlyGoes) {
  Frames(1);
  Drop(0);
  EXPECT_EQ(Live(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Marked(), (std::vector<bool>{false, true, false}));
  Drop(1);
  EXPECT_EQ(Live(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Marked(), (std::vector<bool>{false, false, true}));
  Drop(2);
  EXPECT_EQ(Live(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Marked(), (std::vector<bool>{false, false, false}));
}

// A countdown marker, stepped in quarter seconds so that the times it passes are exact.
class TimerPipeTest : public test::WorldTest {
 protected:
  TimerPipeTest() {
    world.CreateObject("Waypoints").AddComponent<WaypointRegistry>();
    SceneObject& o = world.CreateObject("Pipe");
    marker = o.AddComponent<Waypoint>();
    pipe = o.AddComponent<TimerPipe>();
    pipe->m_Waypoint = marker;
  }
  void Quarters(int n) { Frames(n, 0.25f); }
  // Reads through the marker, so call it only while the marker still exists.
  bool Red() const { return marker->fontColor == Color{1, 0, 0, 1}; }

  TimerPipe* pipe;
  // A Ref because the countdown destroys the marker, while the pipe lives on and can still be
  // read.
  Ref<Waypoint> marker;
};

TEST_F(TimerPipeTest, TheTextTurnsRedWhenExactlyTheCriticalTimeRemains) {
  pipe->m_Duration = 1;
  pipe->m_CriticalTime = 0.5f;
  Quarters(1);
  EXPECT_EQ(marker->timer, 0.75f);
  EXPECT_FALSE(Red());
  // The second quarter leaves 1 - 0.5 = 0.5 s, equal to the critical time, so the limit itself
  // already counts as critical.
  Quarters(1);
  EXPECT_EQ(marker->timer, 0.5f);
  EXPECT_TRUE(Red());
}

TEST_F(TimerPipeTest, TheMarkerGoesOnTheFirstFrameAfterTheTimeFellBelowZero) {
  // The duration is not set here, so this also pins the default of 120 s: 480 quarters use it up
  // exactly.
  Quarters(480);  // 120 s: exactly 0 left
  EXPECT_EQ(marker->timer, 0.0f);
  Quarters(1);
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->timer, -0.25f);
  // The marker outlives the frame that took the time to -0.25 and goes in the next one. The time
  // is not lowered again after that, so it still reads -0.25 at the end.
  Quarters(1);
  EXPECT_FALSE(marker);
  Quarters(2);  // nothing left to update
  EXPECT_EQ(pipe->m_TimeLeft, -0.25f);
}

}  // namespace
}  // namespace sg
