/*
 * Runs scenarios that are accepted and checks what the simulator prints: a JSON object for each
 * traced frame, log lines among them when asked for, and the exit code. Scenario text goes through
 * the fixture's Run, stdout is parsed by Lines, and Column then turns the lines into one list per
 * trace path, to be compared frame by frame. The store tests also look behind the output by
 * opening the data folder with KeyValueStore before or after a run.
 */
#include "SimFixture.h"

#include <fstream>

#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"

namespace sg::test {
namespace {

using nlohmann::json;

// Each traced frame, one value per trace path, in frame order.
std::vector<json> Column(const std::vector<json>& lines, const std::string& path) {
  std::vector<json> column;
  // Log lines carry no trace values and are skipped. A path missing from a frame line makes at()
  // throw, which fails the test instead of slipping a null into the column.
  for (const json& line : lines)
    if (!line.contains("log")) column.push_back(line.at(path));
  return column;
}

TEST_F(SimTest, KeysArePressedOnTheirFrameHeldUntilReleasedAndReleasedOnTheirFrame) {
  // The Mouse0 events for frames 1 and 3 stand last in the list, after those for frame 7, so
  // events must be applied by their frame and not by their position.
  Result r = Run(R"({"scene": "probe", "frames": 10,
    "events": [{"frame": 2, "hold": "W"}, {"frame": 5, "release": "W"},
               {"frame": 7, "hold": "W"}, {"frame": 7, "release": "W"},
               {"frame": 1, "hold": "Mouse0"}, {"frame": 3, "release": "Mouse0"}],
    "trace": ["Keys:InputProbe.held", "Keys:InputProbe.pressed", "Keys:InputProbe.released",
              "Mouse:InputProbe.held", "Mouse:InputProbe.pressed"]})");
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 10u);
  //                              frame:  0      1      2      3      4      5      6      7      8      9
  std::vector<json> held = /*        */ {false, false, true, true, true, false, false, false, false, false};
  // A press lasts one frame: the hold at frame 2 is pressed on 2 and held from 2 to 4. The hold
  // and release that share frame 7 still show as both pressed and released there, while held stays
  // false.
  std::vector<json> pressed = /*     */ {false, false, true, false, false, false, false, true, false, false};
  std::vector<json> released = /*    */ {false, false, false, false, false, true, false, true, false, false};
  // Held from frame 1, released on frame 3, and already false on the frame of the release.
  std::vector<json> mouseHeld = /*   */ {false, true, true, false, false, false, false, false, false, false};
  std::vector<json> mousePressed = /**/ {false, true, false, false, false, false, false, false, false, false};
  EXPECT_EQ(Column(lines, "Keys:InputProbe.held"), held);
  EXPECT_EQ(Column(lines, "Keys:InputProbe.pressed"), pressed);
  EXPECT_EQ(Column(lines, "Keys:InputProbe.released"), released);
  EXPECT_EQ(Column(lines, "Mouse:InputProbe.held"), mouseHeld);
  EXPECT_EQ(Column(lines, "Mouse:InputProbe.pressed"), mousePressed);
}

TEST_F(SimTest, AxesHoldTheirValueAndTouchesArriveInPixels) {
  // Touch positions are given as fractions of the screen: 0.25 of 1280 is 320 and 0.5 of 720 is
  // 360. Frame 2 has no touch event, but the finger is still down, so it keeps its position and
  // reports Stationary.
  Result r = Run(R"({"scene": "probe", "frames": 6,
    "events": [{"frame": 2, "axis": "Mouse X", "value": 0.5}, {"frame": 4, "axis": "Mouse X", "value": 0},
               {"frame": 1, "touch": {"id": 3, "phase": "began", "x": 0.25, "y": 0.5}},
               {"frame": 3, "touch": {"id": 3, "phase": "moved", "x": 0.5, "y": 1}},
               {"frame": 4, "touch": {"id": 3, "phase": "ended", "x": 0.5, "y": 1}}],
    "trace": ["Keys:InputProbe.mouseX", "Keys:InputProbe.touches", "Keys:InputProbe.touchPosition",
              "Keys:InputProbe.touchPhase"]})");
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.Lines();
  // An axis stays where an event puts it, so 0.5 also shows on frame 3, and a second event has to
  // bring it back to 0 on frame 4.
  EXPECT_EQ(Column(lines, "Keys:InputProbe.mouseX"), (std::vector<json>{0.0, 0.0, 0.5, 0.5, 0.0, 0.0}));
  // The finger still counts on frame 4, where it ends, and is gone on frame 5.
  EXPECT_EQ(Column(lines, "Keys:InputProbe.touches"), (std::vector<json>{0, 1, 1, 1, 1, 0}));
  // The input's screen is 1280 × 720 pixels, origin bottom left.
  EXPECT_EQ(
      Column(lines, "Keys:InputProbe.touchPosition"),
      (std::vector<json>{{0.0, 0.0}, {320.0, 360.0}, {320.0, 360.0}, {640.0, 720.0}, {640.0, 720.0}, {0.0, 0.0}}));
  // Began, Stationary, Moved, Ended.
  EXPECT_EQ(Column(lines, "Keys:InputProbe.touchPhase"), (std::vector<json>{-1, 0, 2, 1, 3, -1}));
}

// Trace values of every kind, first as the scene left them, then after a "set" at frame 1.
struct KindCase {
  // The member's name alone; the test puts "Thing:Kinds." in front of it.
  const char* field;
  json before;
  json value;  // what the scenario sets
  json after;  // what the trace then prints
};

// nlohmann::json treats 2 and 2.0 as equal, so the rows check values and not how a number is
// printed.
const KindCase kindCases[] = {
    {"flag", false, true, true},
    {"count", 0, 7, 7},
    {"speed", 0.5, 2, 2.0},
    {"label", "idle", "busy", "busy"},
    {"offset", {0.0, 1.0, 0.0}, {1, 2, 3}, {1.0, 2.0, 3.0}},
    {"mood", "Calm", "Angry", "Angry"},
    {"partner", "Other", "Other/Child", "Other/Child"},
    {"anchor", nullptr, "Other/Child", "Other/Child"},
    {"rival", nullptr, "Thing", "Thing"},
    {"numbers", {1, 2}, json::array(), json::array()},
    {"friends", json::array(), {"Other", "Keys"}, {"Other", "Keys"}},
};

TEST_F(SimTest, TracesEveryKindOfValueAndSetsThemThroughTheFieldsShape) {
  json scenario = {{"scene", "probe"}, {"frames", 2}, {"events", json::array()}, {"trace", json::array()}};
  for (const KindCase& c : kindCases) {
    std::string path = std::string("Thing:Kinds.") + c.field;
    // All sets fall on frame 1, so the line of frame 0 still shows the untouched scene and a
    // single run of two frames covers the whole table.
    scenario["events"].push_back({{"frame", 1}, {"set", path}, {"value", c.value}});
    scenario["trace"].push_back(path);
  }
  scenario["trace"].push_back("Thing:Kinds.doubled");  // a read-only property
  Result r = Run(scenario.dump());
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const KindCase& c : kindCases) {
    std::string path = std::string("Thing:Kinds.") + c.field;
    EXPECT_EQ(lines[0][path], c.before) << path;
    EXPECT_EQ(lines[1][path], c.after) << path;
  }
  // 14 is twice the 7 that the table sets count to.
  EXPECT_EQ(lines[1]["Thing:Kinds.doubled"], 14);
}

TEST_F(SimTest, LinesCarryFrameAndStartTimeWithKeysInTraceOrder) {
  // With "every" at 3, the 7 frames print lines for 0, 3 and 6.
  Result r = Run(R"({"scene": "probe", "frames": 7, "frame_dt": 0.02, "fixed_dt": 0.01, "every": 3,
    "trace": ["Thing:StepCounter.steps", "Thing:Kinds.count", "Other:Transform.position"]})");
  ASSERT_EQ(r.code, 0) << r.err;
  // Key order can be seen only in the raw text, because nlohmann::json sorts an object's keys once
  // it is parsed.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            R"({"frame": 0, "time": 0.0, "Thing:StepCounter.steps": 2, "Thing:Kinds.count": 0, )"
            R"("Other:Transform.position": [0.0, 0.0, 0.0]})");
  auto lines = r.Lines();
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) {
    int frame = 3 * static_cast<int>(i);
    EXPECT_EQ(lines[i]["frame"], frame);
    EXPECT_NEAR(lines[i]["time"].get<double>(), 0.02 * frame, 1e-6);
    // The time is that of the frame's start, but the traced values are read after the frame has
    // run. Frame 0 therefore shows 2 steps already, and frame 3 shows 2 * 4 = 8.
    EXPECT_EQ(lines[i]["Thing:StepCounter.steps"], 2 * (frame + 1));  // two fixed steps a frame
  }
}

TEST_F(SimTest, CallsRunBeforeTheirFrameAndGoneTargetsTraceNull) {
  Result r = Run(R"({"scene": "probe", "frames": 5,
    "events": [{"frame": 1, "call": "Thing:Kinds.Bump"}, {"frame": 1, "call": "Thing:Kinds.Bump"},
               {"frame": 2, "call": "Thing:Kinds.DestroyPartner"}],
    "trace": ["Thing:Kinds.count", "Thing:Kinds.partner", "Other:Transform.position", "Other/Child:Transform.position"]})");
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.Lines();
  // Both calls on frame 1 take effect, and before that frame's line is written, so the count goes
  // from 0 straight to 2.
  EXPECT_EQ(Column(lines, "Thing:Kinds.count"), (std::vector<json>{0, 2, 2, 2, 2}));
  // Destroyed at the end of frame 2, before its line is written.
  EXPECT_EQ(Column(lines, "Thing:Kinds.partner"), (std::vector<json>{"Other", "Other", nullptr, nullptr, nullptr}));
  json origin = {0.0, 0.0, 0.0};
  EXPECT_EQ(Column(lines, "Other:Transform.position"), (std::vector<json>{origin, origin, nullptr, nullptr, nullptr}));
  // The child goes with its destroyed parent, and its path traces as null from the same frame on.
  EXPECT_EQ(Column(lines, "Other/Child:Transform.position"),
            (std::vector<json>{origin, origin, nullptr, nullptr, nullptr}));
}

TEST_F(SimTest, LogLinesFollowTheFrameThatWroteThem) {
  Result r = Run(R"({"scene": "probe", "frames": 4,
    "events": [{"frame": 1, "call": "Thing:Kinds.Speak"}, {"frame": 2, "call": "Thing:Kinds.DestroyPartner"},
               {"frame": 3, "set": "Other:Transform.position", "value": [1, 1, 1]}],
    "trace": ["Thing:Kinds.count"]})",
                 {"--log"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Comparing the whole output pins down where log lines go: ahead of the line of the frame that
  // wrote them. The last event aims at an object destroyed on frame 2; it is skipped with a
  // warning, and the run still ends with 0.
  EXPECT_EQ(r.out,
            R"({"frame": 0, "log": "info", "text": "awake"})"
            "\n"
            R"({"frame": 0, "time": 0.0, "Thing:Kinds.count": 0})"
            "\n"
            R"({"frame": 1, "log": "warning", "text": "spoke at 0"})"
            "\n"
            R"({"frame": 1, "time": 0.016666668, "Thing:Kinds.count": 0})"
            "\n"
            R"({"frame": 2, "time": 0.033333335, "Thing:Kinds.count": 0})"
            "\n"
            R"({"frame": 3, "log": "warning", "text": "scenario /events/2: Other:Transform.position is gone; skipped"})"
            "\n"
            R"({"frame": 3, "time": 0.050000004, "Thing:Kinds.count": 0})"
            "\n");
}

TEST_F(SimTest, SameScenarioAndSeedPrintTheSameBytes) {
  std::string scenario = R"({"scene": "probe", "seed": SEED, "frames": 30,
    "events": [{"frame": 3, "hold": "W"}, {"frame": 9, "call": "Thing:Kinds.Speak"}],
    "trace": ["Thing:Kinds.roll", "Keys:InputProbe.held", "Thing:StepCounter.steps"]})";
  auto withSeed = [&](const char* seed) {
    // Works on a copy, so the placeholder is still there for the next seed. SEED is four
    // characters long and has to be replaced before the text is valid JSON.
    std::string s = scenario;
    s.replace(s.find("SEED"), 4, seed);
    return Run(s, {"--log"});
  };
  Result first = withSeed("7"), again = withSeed("7"), other = withSeed("8");
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(first.out, other.out);  // the seed reaches the world's generator
}

TEST_F(SimTest, AQuitEndsTheRunAfterItsFrame) {
  Result r = Run(R"({"scene": "probe", "frames": 10, "events": [{"frame": 3, "call": "Thing:Kinds.Leave"}]})");
  ASSERT_EQ(r.code, 0) << r.err;
  auto lines = r.Lines();
  // The frame that quits is finished and printed, so frames 0 to 3 give 4 lines out of the 10
  // asked for.
  ASSERT_EQ(lines.size(), 4u);
  // The time is copied from the line itself, so this checks the frame number and that no other key
  // appears when nothing is traced.
  EXPECT_EQ(lines.back(), (json{{"frame", 3}, {"time", lines.back()["time"]}}));
}

TEST_F(SimTest, AGameThatThrowsStopsTheRunWithItsFrame) {
  Result r = Run(R"({"scene": "probe", "frames": 10, "events": [{"frame": 4, "call": "Thing:Kinds.Explode"}]})");
  EXPECT_EQ(r.code, 1);
  // Unlike a quit, a throw on frame 4 leaves that frame without a line; those of frames 0 to 3
  // remain.
  EXPECT_EQ(r.Lines().size(), 4u);
  EXPECT_EQ(r.err, Path("scenario.json").string() + ": frame 4: the game threw: boom\n");
}

TEST_F(SimTest, SceneFilesAreFoundNextToTheScenario) {
  Write("runs/local.json", R"({"objects": [{"name": "Here"}]})");
  // The test writes local.json only in runs, so the scene must be looked up from the scenario's
  // own folder.
  Write("runs/walk.json", R"({"scene": "local.json", "frames": 1, "trace": ["Here:Transform.position"]})");
  Result r = Sim({Path("runs/walk.json").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.Lines()[0]["Here:Transform.position"], (json{0.0, 0.0, 0.0}));
}

TEST_F(SimTest, TheStoreIsInMemoryUnlessADataFolderIsGiven) {
  // RunCounter adds one to "runs" in the store on each run, which makes the number of runs visible
  // from outside.
  Write("scenes/probe.json", R"({"objects": [{"name": "Counter", "components": [{"type": "RunCounter"}]}]})");
  std::string scenario = R"({"scene": "probe", "frames": 1})";
  // Without a data folder the player's folder stays untouched.
  std::filesystem::path player = Path("player");
  ::setenv("STARGRIP_DATA_DIR", player.c_str(), 1);
  // The variable names a folder that does not exist yet. A store opened there would have to create
  // it, and the check below would find it.
  ASSERT_EQ(Run(scenario).code, 0);
  ::unsetenv("STARGRIP_DATA_DIR");
  EXPECT_FALSE(std::filesystem::exists(player));

  std::filesystem::path data = Path("data");
  // Two runs share the folder, so the second must start from the count that the first one saved
  // for the total to reach 2.
  ASSERT_EQ(Run(scenario, {"--data-dir", data.string()}).code, 0);
  ASSERT_EQ(Run(scenario, {"--data-dir", data.string()}).code, 0);
  auto store = KeyValueStore::Open(StorePathIn(data));
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("runs"), 2);

  // A plain file where a folder is needed: no store can be opened below it, so the run is refused
  // before any frame.
  Write("not-a-folder", "x");
  Result r = Run(scenario, {"--data-dir", Path("not-a-folder").string()});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.starts_with("--data-dir " + Path("not-a-folder").string() + ": ")) << r.err;
  EXPECT_TRUE(r.out.empty());
}

// The time steps' bounds, as docs/simulator.md gives them, are accepted as written.
TEST_F(SimTest, TimeStepsAtTheirBoundsAreAccepted) {
  // 0.1 has no exact binary form and is slightly larger as a float than as a double, so a limit
  // check that mixes the two types could refuse the bound itself.
  for (const char* steps : {R"("fixed_dt": 0.1)", R"("fixed_dt": 0.001)", R"("frame_dt": 1)", R"("frame_dt": 0.001)"}) {
    Result r = Run(std::string(R"({"scene": "probe", "frames": 1, )") + steps + "}");
    EXPECT_EQ(r.code, 0) << steps << ": " << r.err;
  }
}

// A damaged store in the data folder is recovered once, and the run says so.
TEST_F(SimTest, ADamagedStoreInTheDataFolderIsReported) {
  Write("scenes/probe.json", R"({"objects": [{"name": "Counter", "components": [{"type": "RunCounter"}]}]})");
  std::filesystem::path data = Path("data");
  {
    // The store goes out of scope at the end of this block, before the file is overwritten below.
    auto store = KeyValueStore::Open(StorePathIn(data));
    ASSERT_TRUE(store);
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(store->SetInt("key" + std::to_string(i), i));
  }
  {
    // Opening with both in and out keeps the contents; out alone would empty the file.
    std::fstream f(StorePathIn(data), std::ios::in | std::ios::out | std::ios::binary);
    // Rounds the middle of the file down to a multiple of 4096. For 50000 bytes, 25000 / 4096 is
    // 6, giving offset 24576. Under 8192 bytes the result would be 0, the first block, which is
    // why many keys are written above.
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(StorePathIn(data)) / 2 / 4096 * 4096));
    f.write(std::string(4096, '\x5a').data(), 4096);
  }
  Result r = Run(R"({"scene": "probe", "frames": 1})", {"--data-dir", data.string()});
  // Recovery does not count as a failure: the code stays 0, and the report on stderr names the
  // file ending in .damaged.
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("was damaged"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(StorePathIn(data).string() + ".damaged"), std::string::npos) << r.err;
}

// The scene sees the values as the menu would have left them; the run keeps them.
TEST_F(SimTest, StoreValuesAreWrittenBeforeTheSceneLoads) {
  Write("scenes/probe.json", R"({"objects": [{"name": "Counter", "components": [{"type": "RunCounter"}]}]})");
  std::filesystem::path data = Path("data");
  ASSERT_EQ(
      Run(R"({"scene": "probe", "frames": 1, "store": {"runs": 40, "music": 0.5}})", {"--data-dir", data.string()})
          .code,
      0);
  auto store = KeyValueStore::Open(StorePathIn(data));
  ASSERT_TRUE(store);
  // The scenario's 40 plus the one this run adds. A result of 40 would mean that the value was
  // written over the counter's work.
  EXPECT_EQ(store->GetInt("runs"), 41);
  EXPECT_EQ(store->GetFloat("music"), 0.5f);
}

}  // namespace
}  // namespace sg::test
