/*
 * Runs the content checker on small made-up content folders and compares its fault lines.
 * GameScene builds a scene without faults, Check writes it out with the files it refers to, and
 * each case then spoils one thing and expects exactly one fault. The expected lines hold JSON
 * paths made of array positions, so the order of objects, children and components in the builders
 * is part of the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fixture.h"
#include "tools/checkcontent/ContentCheck.h"

namespace sg::check {
namespace {

using nlohmann::json;

// A solid box comes drawn, as the game's are (a trigger is not).
json Box(const std::string& name, json position, json scale, bool trigger = false) {
  // The collider is always component 0. Callers that push further components onto a trigger box
  // find the first of them at index 1.
  json collider = {{"type", "BoxCollider"}};
  json components = json::array({collider});  // not {collider}: clang takes that for a copy
  if (trigger)
    components[0]["isTrigger"] = true;
  else
    components.push_back({{"type", "MeshRenderer"}, {"mesh", "primitive:box"}});
  return {{"name", name}, {"transform", {{"position", position}, {"scale", scale}}}, {"components", components}};
}

// A small game scene that keeps every rule: the hero, four spawn points on the ground, twelve
// groups that each hold a star, a checkpoint chain of two and an end volume, switched off.
json GameScene() {
  // Ids are handed out in ranges that must not meet: 1 and 2 for hero and banner, 10 to 13 for the
  // spawn points, and 100 to 1215 for the levels. Enemy uses 5000 and 5001.
  json spawns = json::array(), groups = json::array(), spawnRefs = json::array(), groupRefs = json::array();
  for (int i = 0; i < 4; ++i) {
    spawns.push_back(
        {{"id", 10 + i}, {"name", "Spawn" + std::to_string(i)}, {"transform", {{"position", {2 * i, 0, 0}}}}});
    spawnRefs.push_back({{"ref", 10 + i}});
  }
  for (int n = 1; n <= 12; ++n) {
    // Level n owns the ids from 100 * n on: level 4 is object 400, and its checkpoints start at
    // 408 and 412.
    int id = 100 * n;
    // The star has no id, so a test can copy it within a level without making a duplicate id.
    json star = {{"name", "HVEZDA"},
                 {"active", false},
                 {"transform", {{"position", {0, 1.5, 5}}}},
                 {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.5}}}}};
    json end = Box("EndGameTRigger", {0, 1, 20}, {2, 2, 2}, true);
    end["active"] = false;
    // Each checkpoint takes four ids from id + at: the object, its Checkpoint component, the
    // marker object and the marker's Waypoint. In level 4 with at = 8 these are 408, 409, 410 and
    // 411. The same number also places it along z, so two checkpoints need at values at least 4
    // apart.
    auto checkpoint = [&](int at, bool first, json next) {
      json c = Box("Checkpoint", {0, 1, at}, {4, 2, 0.5}, true);
      c["id"] = id + at;
      c["active"] = false;
      c["components"].push_back({{"type", "Checkpoint"},
                                 {"id", id + at + 1},
                                 {"m_StartEnabled", first},
                                 {"m_Waypoint", {{"ref", id + at + 3}}},
                                 {"m_NextCheckpoint", next}});
      c["children"] = {
          {{"id", id + at + 2}, {"name", "Marker"}, {"components", {{{"type", "Waypoint"}, {"id", id + at + 3}}}}}};
      return c;
    };
    // The children's order is fixed by the expected paths: star 0, checkpoints 1 and 2, end volume
    // 3, and anything a case appends is 4. The first checkpoint links to the second one's object
    // id, and the second ends the chain with null.
    groups.push_back(
        {{"id", id},
         {"name", "Level" + std::to_string(n)},
         {"children", {star, checkpoint(8, true, {{"ref", id + 12}}), checkpoint(12, false, nullptr), end}}});
    groupRefs.push_back({{"ref", id}});
  }
  // The objects' order matters to the cases below: spawn points are 2, levels 4, the level manager
  // 6, and an appended object becomes 7. In these nested braces a list made only of pairs that
  // start with a string becomes a JSON object; other lists become arrays.
  return {{"objects",
           {{{"id", 1}, {"name", "Hero"}, {"components", {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}}}}},
            {{"id", 2}, {"name", "Banner"}, {"active", false}},
            {{"name", "SpawnPoints"}, {"children", spawns}},
            Box("Ground", {0, -0.5, 0}, {60, 1, 60}),
            {{"name", "Levels"}, {"children", groups}},
            {{"name", "Navigation"}, {"components", {{{"type", "NavMeshSettings"}}}}},
            {{"name", "LevelManager"},
             {"components",
              {{{"type", "levelmanager"},
                {"hrac", {{"ref", 1}}},
                {"spawnpointy", spawnRefs},
                {"levely", groupRefs},
                {"materialy", {"skies/a", "skies/b", "skies/c", "skies/d"}},
                {"zacatek", {{"ref", 2}}}}}}}}}};
}

// Something that walks the navigation mesh, with a patrol route of its own below it (the points
// are placed from the enemy).
json Enemy(json at, std::vector<json> points) {
  // Starts as an empty array so that an enemy without points still has a proper children list. The
  // ids are fixed, so a scene can hold only one such enemy.
  json route = {{"id", 5000}, {"name", "Route"}, {"children", json::array()}};
  // Points are named from "1" up, while the fault paths count from 0: point "2" is children/1.
  for (size_t i = 0; i < points.size(); ++i)
    route["children"].push_back({{"name", std::to_string(i + 1)}, {"transform", {{"position", points[i]}}}});
  return {{"id", 5001},
          {"name", "Enemy"},
          {"active", false},
          {"transform", {{"position", at}}},
          {"components", {{{"type", "NavAgent"}}, {{"type", "SetPatrolPoints"}, {"patrolPoints", {{"ref", 5000}}}}}},
          {"children", {route}}};
}

class ContentCheckTest : public test::WorldTest {
 protected:
  // Writes everything the scene needs, then checks the whole folder. The paths are the same on
  // each call, so a test may call it again and again with different scenes.
  std::vector<Fault> Check(const json& scene) {
    Write("build.json", R"({"scenes": ["menu", "game"]})");  // the menu has no file yet
    // These four skies are the ones the level manager lists under materialy.
    for (const char* sky : {"a", "b", "c", "d"})
      Write(std::string("skies/") + sky + ".json", R"({"topColor": [0, 0, 1], "bottomColor": [1, 1, 1]})");
    Write("scenes/game.json", scene.dump());
    return CheckContent(dir);
  }
};

TEST_F(ContentCheckTest, AGameSceneThatKeepsTheRulesHasNoFault) {
  for (const Fault& f : Check(GameScene())) ADD_FAILURE() << FaultLine(f);
}

// Each case breaks one rule; the fault line names the file, the object's JSON path and the rule.
TEST_F(ContentCheckTest, EachBrokenRuleIsOneLineNamingWhereAndWhat) {
  struct Case {
    const char* name;
    std::function<void(json&)> breakIt;
    std::string line;
  };
  // Takes the level number as the game counts it, from 1, so level 2 is children/1 in the expected
  // line. It returns a reference, so edits land in the scene itself.
  auto level = [](json& s, int n) -> json& { return s["objects"][4]["children"][n - 1]; };
  auto manager = [](json& s) -> json& { return s["objects"][6]["components"][0]; };
  const Case cases[] = {
      {.name = "a hold off the climbing layer",
       .breakIt =
           [](json& s) {
             // Box sets no layer, and the expected line reports that as layer 0.
             s["objects"].push_back(Box("climbObject", {9, 3, 9}, {4, 1, 1}, true));
           },
       .line =
           "scenes/game.json: /objects/7: the climbing hold \"climbObject\" is on layer 0, holds are found on layer 9"},
      {.name = "water off the water layer",
       .breakIt =
           [](json& s) {
             s["objects"].push_back(Box("WaterTrigger", {9, 1, 9}, {4, 2, 4}, true));
           },
       .line = "scenes/game.json: /objects/7: \"WaterTrigger\" is on layer 0, water is found on layer 4"},
      {.name = "a solid level volume",
       .breakIt =
           [](json& s) {
             // The trigger argument is left out, which makes the volume solid. At y = -8 it lies
             // well below the ground, clear of the stars and spawn points.
             s["objects"].push_back(Box("DEAD TRIGGER", {0, -8, 0}, {60, 1, 60}));
           },
       .line = "scenes/game.json: /objects/7: the volume \"DEAD TRIGGER\" has no trigger collider"},
      {.name = "a name in the wrong case",
       .breakIt = [&](json& s) { level(s, 2)["children"][0]["name"] = "Hvezda"; },
       .line = "scenes/game.json: /objects/4/children/1/children/0: \"Hvezda\" is not \"HVEZDA\": the game matches "
               "names exactly"},
      {.name = "no end volume",
       .breakIt = [&](json& s) { level(s, 5)["children"].erase(3); },
       .line = "scenes/game.json: /objects/4/children/4: level 5 has no end volume (\"EndGameTRigger\")"},
      {.name = "a fourth star",
       .breakIt =
           [&](json& s) {
             json& children = level(s, 3)["children"];
             // One star is already there, so three copies make 4, one more than the panel shows.
             for (int i = 0; i < 3; ++i) children.push_back(children[0]);
           },
       .line = "scenes/game.json: /objects/4/children/2: level 3 holds 4 stars, the level-complete panel shows 3"},
      {.name = "three spawn points",
       .breakIt = [&](json& s) { manager(s)["spawnpointy"].erase(3); },
       .line = "scenes/game.json: /objects/6: levelmanager needs 4 spawn points (spawnpointy), it has 3"},
      {.name = "an empty content group slot",
       .breakIt = [&](json& s) { manager(s)["levely"][11] = nullptr; },
       .line = "scenes/game.json: /objects/6: levelmanager needs 12 content groups (levely), it has 11 and 1 empty"},
      {.name = "a star in a wall",
       .breakIt =
           [&](json& s) {
             // The wall is centred on the star's own position, {0, 1.5, 5}. It is switched off, as
             // the star is, so the case also requires that inactive solids in a level count.
             json wall = Box("Wall", {0, 1.5, 5}, {4, 3, 1});
             wall["active"] = false;
             level(s, 7)["children"].push_back(wall);
           },
       .line = "scenes/game.json: /objects/4/children/6/children/0: the star lies inside a solid "
               "(/objects/4/children/6/children/4)"},
      {.name = "a spawn point in a solid of one level",
       .breakIt =
           [&](json& s) {
             // Centred at x = 2, where the second spawn point stands, hence children/1 in the
             // expected path. The crate belongs to level 9 alone, and the fault has to say so.
             json crate = Box("Crate", {2, 1, 0}, {1, 2, 1});
             crate["active"] = false;
             level(s, 9)["children"].push_back(crate);
           },
       .line = "scenes/game.json: /objects/2/children/1: the spawn point stands inside a solid in level 9 "
               "(/objects/4/children/8/children/4)"},
      {.name = "a checkpoint chain in a circle",
       .breakIt =
           [&](json& s) {
             // 408 is the first checkpoint of level 4, so the second now leads back to it. The
             // fault is reported at the first one, children/1.
             level(s, 4)["children"][2]["components"][1]["m_NextCheckpoint"] = {{"ref", 408}};
           },
       .line = "scenes/game.json: /objects/4/children/3/children/1: the checkpoint chain runs in a circle"},
      {.name = "a checkpoint without its marker",
       .breakIt = [&](json& s) { level(s, 6)["children"][2]["components"][1]["m_Waypoint"] = nullptr; },
       .line = "scenes/game.json: /objects/4/children/5/children/2: the checkpoint has no marker (m_Waypoint)"},
      {.name = "an enemy beside the ground",
       .breakIt =
           [&](json& s) {
             // The ground is 60 wide and centred on 0, so it ends at x = 30 and the enemy at 40 is
             // beyond it. The empty route keeps patrol faults out of this case.
             level(s, 10)["children"].push_back(Enemy({40, 0, 0}, {}));
           },
       .line = "scenes/game.json: /objects/4/children/9/children/4: the enemy stands off the navigation mesh"},
      {.name = "a patrol point beside the ground",
       .breakIt =
           [&](json& s) {
             // Points are relative to the enemy at z = 10: the first lands at {0, 0, 20} on the
             // ground, the second at {45, 0, 20} past its edge at x = 30.
             level(s, 11)["children"].push_back(Enemy({0, 0, 10}, {{0, 0, 10}, {45, 0, 10}}));
           },
       .line =
           "scenes/game.json: /objects/4/children/10/children/4/children/0/children/1: the patrol point lies off the "
           "navigation mesh"},
      {.name = "a patrol point on an island",
       .breakIt =
           [&](json& s) {
             // The island covers z = 47 to 53 while the ground ends at 30. The second point lands
             // at 10 + 40 = 50, so it is on walkable ground but cut off from the first.
             s["objects"].push_back(Box("Island", {0, -0.5, 50}, {6, 1, 6}));
             level(s, 12)["children"].push_back(Enemy({0, 0, 10}, {{0, 0, 10}, {0, 0, 40}}));
           },
       .line = "scenes/game.json: /objects/4/children/11/children/4/children/0/children/1: the patrol point cannot be "
               "walked to from the one before it"},
      {.name = "a reference to nothing",
       .breakIt =
           [&](json& s) {
             // No object uses id 999; level 9 stops at 915. The expected line ends after the path,
             // leaving the wording of the rest open.
             manager(s)["zacatek"] = {{"ref", 999}};
           },
       .line = "scenes/game.json: /objects/6/components/0/zacatek: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh scene, so that one case's damage cannot add faults to the
    // next.
    json scene = GameScene();
    c.breakIt(scene);
    std::vector<Fault> faults = Check(scene);
    // When the count is wrong and the list is not empty there are at least two faults, so
    // faults[1] exists. It is printed because it is the surplus one.
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : FaultLine(faults[1]));
    // Only the start is compared, since the last case gives just the path.
    EXPECT_TRUE(FaultLine(faults[0]).starts_with(c.line)) << FaultLine(faults[0]);
  }
}

// Faults outside the scenes' own rules: files the game loads, each named once.
TEST_F(ContentCheckTest, PrefabsOnlyGameCodeLoadsAndTheBuildListAreCheckedToo) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    std::string line;
  };
  const Case cases[] = {
      {"an effect no scene names",
       [&] { Write("prefabs/FX_Broken.json", R"({"object": {"name": "FX_Broken", "layer": 40}})"); },
       "prefabs/FX_Broken.json: /object/layer: expected a layer from 0 to 31"},
      {"a scene listed a thousand times",
       [&] {
         // The list ends up with 1001 entries, yet a single fault is expected, at the first
         // repeat, /scenes/1.
         std::string scenes = R"("game")";
         for (int i = 0; i < 1000; ++i) scenes += R"(, "game")";
         Write("build.json", R"({"scenes": [)" + scenes + "]}");
       },
       "build.json: /scenes/1: the scene \"game\" is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the faultless content and ignores the result; the case then damages the files on
    // disk. This also puts back the build.json that an earlier case replaced.
    Check(GameScene());
    c.breakIt();
    std::vector<Fault> faults = CheckContent(dir);
    ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "no fault" : FaultLine(faults[1]));
    EXPECT_EQ(FaultLine(faults[0]), c.line);
    // Check does not rewrite the prefabs folder, so a broken prefab left there would show up as a
    // second fault in the next case.
    std::filesystem::remove_all(dir / "prefabs");
  }
}

}  // namespace
}  // namespace sg::check
