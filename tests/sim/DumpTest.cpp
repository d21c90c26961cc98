/*
 * Runs the simulator with --dump and checks the JSON it prints for a scene. The first test writes
 * a small scene file, parses the output and compares it object by object; the second names a scene
 * that is missing, which must give code 2, one message and no output.
 */
#include "SimFixture.h"

namespace sg::test {
namespace {

using nlohmann::json;

TEST_F(SimTest, DumpPrintsTheTreeWithEveryFieldOfEveryComponent) {
  Write("scenes/tree.json", R"({"objects": [
    {"id": 1, "name": "Root", "tag": "Player", "layer": 9,
     "components": [{"type": "Kinds", "count": 3, "mood": "Angry", "partner": {"ref": 2}}],
     "children": [{"id": 2, "name": "Arm", "active": false, "transform": {"position": [1, 2, 3]},
                   "children": [{"name": "Hand"}]}]},
    {"name": "Lamp"}
  ]})");
  Result r = Sim({"--dump", Path("scenes/tree.json").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  json dump = json::parse(r.out);
  EXPECT_EQ(dump["scene"], "tree");
  ASSERT_EQ(dump["objects"].size(), 2u);
  const json& root = dump["objects"][0];
  EXPECT_EQ(root["name"], "Root");
  EXPECT_EQ(root["tag"], "Player");
  EXPECT_EQ(root["layer"], 9);
  EXPECT_EQ(root["active"], true);
  // The scene lists one component; the object's Transform is put in front of it.
  ASSERT_EQ(root["components"].size(), 2u);
  EXPECT_EQ(root["components"][0]["type"], "Transform");
  const json& kinds = root["components"][1];
  EXPECT_EQ(kinds["type"], "Kinds");
  EXPECT_EQ(kinds["enabled"], true);  // from Behaviour
  EXPECT_EQ(kinds["count"], 3);
  EXPECT_EQ(kinds["mood"], "Angry");
  // The scene names the partner by id 2; the dump gives its path in the tree.
  EXPECT_EQ(kinds["partner"], "Root/Arm");
  EXPECT_EQ(kinds["doubled"], 6);  // read-only properties too
  EXPECT_EQ(kinds["roll"], 0.0);   // and traced state
  const json& arm = root["children"][0];
  EXPECT_EQ(arm["active"], false);
  EXPECT_EQ(arm["activeInHierarchy"], false);
  EXPECT_EQ(arm["components"][0]["localPosition"], (json{1.0, 2.0, 3.0}));
  EXPECT_EQ(arm["children"][0]["name"], "Hand");
  // Hand does not switch itself off, but its parent Arm is inactive.
  EXPECT_EQ(arm["children"][0]["activeInHierarchy"], false);
  EXPECT_EQ(dump["objects"][1]["name"], "Lamp");
  // Lists of numbers stay on one line.
  EXPECT_NE(r.out.find(R"("localPosition": [1.0, 2.0, 3.0])"), std::string::npos) << r.out;
}

TEST_F(SimTest, DumpOfASceneThatDoesNotLoadSaysWhy) {
  Result r = Sim({"--dump", "missing"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "no scene named \"missing\" in build.json\n");
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace sg::test
