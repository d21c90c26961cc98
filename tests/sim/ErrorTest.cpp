/*
 * Runs the simulator on scenarios and command lines it must refuse, and checks for exit code 2 and
 * the right text on stderr. The rows of the scenario table become separate parameterized tests;
 * the shared body runs the row's text and rebuilds the expected start of the message from its path
 * and complaint. Two more tests work without scenario text: one names a file that was never
 * written, the other passes bad arguments, where a usage text follows the complaint.
 */
#include "SimFixture.h"

namespace sg::test {
namespace {

// A bad scenario stops before any frame with one line on stderr: "FILE: /JSON/path: what".
struct BadScenario {
  // Raw text handed over as written, so a row can hold what a JSON library would not produce: a
  // cut-off object, a key written twice, or a number such as 1e400.
  const char* scenario;
  // Must not be null, because the test dereferences it to see whether it is empty. List positions
  // count from 0, so /events/1/hold is the second event.
  const char* where;  // JSON path; empty when the complaint is about the whole file
  // Only this much is compared, so a row may stop before wording that can change, such as the list
  // of keys after "a scenario holds". SCENE_DIR stands for the fixture's folder, whose path is
  // known only at run time.
  const char* what;   // the start of the complaint
};

// Several numbers sit where a narrower type would go wrong. 4294967297 is 2^32 + 1 and would wrap
// to 1 in 32 bits, a valid frame count; 4294967296 would wrap to 0. 1e39 fits a double but not a
// float, and 1e400 fits neither. Frame limits follow from the row's own count: with 10 frames the
// last is 9, so 10, -1 and 1.5 are all refused. Rows about objects and members need Thing, Other
// and Kinds to exist in the probe scene, and Nobody to be absent.
const BadScenario badScenarios[] = {
    {R"({"scene": "probe", "frames": 1,)", "", "broken JSON: "},
    {R"([1, 2])", "", "expected a JSON object"},
    {R"({"frames": 1})", "", "expected a \"scene\""},
    {R"({"scene": "probe"})", "", "expected \"frames\""},
    {R"({"scene": "probe", "frames": 1, "speed": 2})", "/speed", "unknown key (a scenario holds"},
    {R"({"scene": 3, "frames": 1})", "/scene", "expected the name of a scene"},
    {R"({"scene": "nowhere", "frames": 1})", "/scene", "no scene named \"nowhere\" in build.json"},
    {R"({"scene": "broken.json", "frames": 1})", "/scene", "SCENE_DIR/broken.json: /objects: expected a list"},
    {R"({"scene": "probe", "frames": -1})", "/frames", "expected a number of frames, 0 or more"},
    {R"({"scene": "probe", "frames": 1, "seed": -1})", "/seed", "expected an integer, 0 or more"},
    {R"({"scene": "probe", "frames": 1, "frame_dt": 0})", "/frame_dt", "expected a number of seconds from 0.001 to 1"},
    {R"({"scene": "probe", "frames": 1, "fixed_dt": "fast"})", "/fixed_dt",
     "expected a number of seconds from 0.001 to 0.1"},
    // Steps so small that a frame's physics would never finish, or that underflow to 0.
    {R"({"scene": "probe", "frames": 1, "fixed_dt": 1e-12})", "/fixed_dt", "expected a number of seconds from"},
    {R"({"scene": "probe", "frames": 1, "fixed_dt": 1e-40})", "/fixed_dt", "expected a number of seconds from"},
    {R"({"scene": "probe", "frames": 1, "frame_dt": 1e-400})", "/frame_dt", "expected a number of seconds from"},
    {R"({"scene": "probe", "frames": 1, "frame_dt": 1e400})", "/frame_dt", "number overflow"},
    {R"({"scene": "probe", "frames": 4294967297})", "/frames", "expected a number of frames"},
    {R"({"scene": "probe", "frames": 1, "frames": 2})", "/frames", "the key \"frames\" is written twice"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "axis": "Mouse X", "value": 1e39}]})",
     "/events/0/value", "expected a number"},
    {R"({"scene": "probe", "frames": 1, "every": 0})", "/every", "expected an integer, 1 or more"},
    {R"({"scene": "probe", "frames": 1, "store": [1]})", "/store", "expected an object of keys and numbers"},
    {R"({"scene": "probe", "frames": 1, "store": {"level": "one"}})", "/store/level", "expected a 32-bit integer"},
    {R"({"scene": "probe", "frames": 1, "store": {"level": 4294967296}})", "/store/level", "expected a 32-bit integer"},
    {R"({"scene": "probe", "frames": 1, "store": {"music": 1e39}})", "/store/music",
     "expected a 32-bit integer or a float"},
    {R"({"scene": "probe", "frames": 1, "events": {}})", "/events", "expected a list of events"},
    {R"({"scene": "probe", "frames": 1, "events": [3]})", "/events/0", "expected an event"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0}]})", "/events/0", "expected one of hold, release"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "press": "W"}]})", "/events/0/press",
     "unknown event kind"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "hold": "W", "release": "W"}]})", "/events/0/release",
     "one event does one thing; this one has \"hold\" already"},
    {R"({"scene": "probe", "frames": 1, "events": [{"hold": "W"}]})", "/events/0", "expected the \"frame\""},
    {R"({"scene": "probe", "frames": 10, "events": [{"frame": 10, "hold": "W"}]})", "/events/0/frame",
     "expected a frame from 0 to 9"},
    {R"({"scene": "probe", "frames": 10, "events": [{"frame": -1, "hold": "W"}]})", "/events/0/frame",
     "expected a frame from 0 to 9"},
    {R"({"scene": "probe", "frames": 10, "events": [{"frame": 1.5, "hold": "W"}]})", "/events/0/frame",
     "expected a frame from 0 to 9"},
    {R"({"scene": "probe", "frames": 0, "events": [{"frame": 0, "hold": "W"}]})", "/events/0/frame",
     "the scenario runs no frames"},
    {R"({"scene": "probe", "frames": 9, "events": [{"frame": 0, "hold": "W"}, {"frame": 1, "hold": "Shift"}]})",
     "/events/1/hold", "unknown key \"Shift\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "release": 5}]})", "/events/0/release",
     "expected a key name"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "hold": "W", "value": 1}]})", "/events/0/value",
     "\"hold\" takes no value"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "axis": "MouseX", "value": 1}]})", "/events/0/axis",
     "unknown axis \"MouseX\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "axis": "Mouse X"}]})", "/events/0",
     "expected a \"value\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "axis": "Mouse X", "value": "left"}]})",
     "/events/0/value", "expected a number"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "call": "Thing.Bump"}]})", "/events/0/call",
     "expected \"OBJECT:Component.member\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "call": "Nobody:Kinds.Bump"}]})", "/events/0/call",
     "no object \"Nobody\" in the scene"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "call": "Thing:Nope.Bump"}]})", "/events/0/call",
     "unknown component type \"Nope\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "call": "Other:Kinds.Bump"}]})", "/events/0/call",
     "\"Other\" has no Kinds"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "call": "Thing:Kinds.Jump"}]})", "/events/0/call",
     "Kinds has no method \"Jump\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "call": "Thing:Kinds.count"}]})", "/events/0/call",
     "Kinds has no method \"count\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "call": "Thing:Kinds.Add"}]})", "/events/0/call",
     "Kinds.Add takes an argument"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "set": "Thing:Kinds.nope", "value": 1}]})",
     "/events/0/set", "Kinds has no field \"nope\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "set": "Thing:Kinds.doubled", "value": 1}]})",
     "/events/0/set", "Kinds.doubled is read-only"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "set": "Thing:Kinds.count"}]})", "/events/0",
     "expected a \"value\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "set": "Thing:Kinds.count", "value": "many"}]})",
     "/events/0/value", "expected an integer"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "set": "Thing:Kinds.mood", "value": "Sad"}]})",
     "/events/0/value", "expected one of Mood (Calm, Angry)"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "set": "Thing:Kinds.partner", "value": "Nobody"}]})",
     "/events/0/value", "no object \"Nobody\" in the scene"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "set": "Thing:Kinds.partner", "value": {"ref": 2}}]})",
     "/events/0/value", "expected an object path or null"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "set": "Thing:Kinds.rival", "value": "Other"}]})",
     "/events/0/value", "\"Other\" has no Kinds"},
    {R"({"scene": "probe", "frames": 1,
         "events": [{"frame": 0, "set": "Thing:Kinds.friends", "value": ["Other", "Nobody"]}]})",
     "/events/0/value/1", "no object \"Nobody\" in the scene"},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "touch": [0.5, 0.5]}]})", "/events/0/touch",
     "expected {\"id\""},
    {R"({"scene": "probe", "frames": 1, "events": [{"frame": 0, "touch": {"id": 0, "phase": "began", "x": 1}}]})",
     "/events/0/touch", "expected \"y\""},
    {R"({"scene": "probe", "frames": 1,
         "events": [{"frame": 0, "touch": {"id": 0, "phase": "down", "x": 1, "y": 1}}]})",
     "/events/0/touch/phase", "expected began, moved or ended"},
    {R"({"scene": "probe", "frames": 1,
         "events": [{"frame": 0, "touch": {"id": 0, "phase": "began", "x": 1, "y": 1, "z": 0}}]})",
     "/events/0/touch/z", "unknown key of a touch"},
    {R"({"scene": "probe", "frames": 1,
         "events": [{"frame": 0, "touch": {"id": -2, "phase": "began", "x": 1, "y": 1}}]})",
     "/events/0/touch/id", "expected a finger id"},
    {R"({"scene": "probe", "frames": 1, "trace": "Thing:Kinds.count"})", "/trace", "expected a list of"},
    {R"({"scene": "probe", "frames": 1, "trace": [7]})", "/trace/0", "expected \"OBJECT:Component.member\""},
    {R"({"scene": "probe", "frames": 1, "trace": ["Thing:Kinds.count", "Thing:Kinds.cuont"]})", "/trace/1",
     "Kinds has no field \"cuont\""},
    {R"({"scene": "probe", "frames": 1, "trace": ["Thing:Kinds.count", "Nobody:Transform.position"]})", "/trace/1",
     "no object \"Nobody\" in the scene"},
    {R"({"scene": "probe", "frames": 1, "trace": ["Thing:Kinds.count", "Thing:Kinds.count"]})", "/trace/1",
     "\"Thing:Kinds.count\" is traced already"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that SimTest already has.
class BadScenarioTest : public SimTest, public ::testing::WithParamInterface<BadScenario> {};

TEST_P(BadScenarioTest, StopsBeforeAnyFrameWithOneMessageSayingWhatAndWhere) {
  const BadScenario& c = GetParam();
  // Used by the row whose scene is broken.json, and written for the others too. Its "objects" is a
  // number where a list is expected, so the scene file's own complaint appears nested behind
  // /scene.
  Write("broken.json", R"({"objects": 3})");
  Result r = Run(c.scenario);
  std::string file = Path("scenario.json").string();
  std::string what = c.what;
  // 9 is the length of "SCENE_DIR". Only the first occurrence is replaced, so a row can use the
  // placeholder once. With the folder /tmp/t the text becomes "/tmp/t/broken.json: /objects:
  // expected a list".
  if (auto at = what.find("SCENE_DIR"); at != std::string::npos) what.replace(at, 9, dir.string());
  // An empty path drops out together with its colon. With F as the file, the "speed" row gives "F:
  // /speed: unknown key (a scenario holds", while the row holding a bare list gives "F: expected a
  // JSON object".
  std::string start = file + ": " + (*c.where ? std::string(c.where) + ": " : "") + what;
  // Refused input ends with 2, which keeps it apart from the 1 that RunTest.cpp expects when the
  // game throws in the middle of a run.
  EXPECT_EQ(r.code, 2);
  // Frame lines go to stdout, so empty output shows that the whole scenario was checked first,
  // down to a late mistake such as the second entry of "trace".
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_TRUE(r.err.starts_with(start)) << r.err << "expected it to start with: " << start;
  // The prefix check would let a second message through after the first; a single newline in all
  // of stderr rules that out.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Tests are numbered by row from 0, so a row inserted in the middle shifts the numbers of the
// tests after it.
INSTANTIATE_TEST_SUITE_P(Table, BadScenarioTest, ::testing::ValuesIn(badScenarios));

TEST_F(SimTest, AMissingScenarioFileIsNamed) {
  // none.json is never written by this test. Nothing could be parsed, so the message has no JSON
  // path, and here stderr is compared in full.
  Result r = Sim({Path("none.json").string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, Path("none.json").string() + ": cannot be read\n");
}

// A command line that must be refused before anything runs.
struct BadCommandLine {
  // The arguments after the program's name; an empty list is the case of no scenario at all.
  std::vector<std::string> args;
  // The first line of the complaint in full, without the "sim: " in front.
  const char* what;
};

TEST_F(SimTest, ABadCommandLineShowsTheUsage) {
  // The test writes none of the files named here, so each complaint has to rest on the arguments
  // alone. In the row that ends with --data-dir the option comes last, which leaves it without a
  // value.
  const BadCommandLine cases[] = {
      {{}, "no scenario given"},
      {{"a.json", "b.json"}, "one scenario at a time (a.json and b.json)"},
      {{"--fast", "a.json"}, "unknown option --fast"},
      {{"a.json", "--data-dir"}, "--data-dir needs a value"},
      {{"--dump", "probe", "a.json"}, "--dump takes a scene, not a scenario"},
      {{"--dump", "probe", "--log"}, "--log goes with a scenario run, not with --dump"},
  };
  for (const BadCommandLine& c : cases) {
    Result r = Sim(c.args);
    EXPECT_EQ(r.code, 2) << c.what;
    // The newline right after the complaint makes this stricter than the scenario table: the first
    // line must match to its end, and the usage text must follow at once.
    EXPECT_TRUE(r.err.starts_with(std::string("sim: ") + c.what + "\nusage: sim ")) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
}  // namespace sg::test
