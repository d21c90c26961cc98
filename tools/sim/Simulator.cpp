/*
 * Runs a game scene without a player: it parses the arguments, builds one World, and either prints
 * the loaded scene as JSON or steps a scenario frame by frame, writing log and trace lines.
 * RunSimulator chooses between Dump and Run, which both get their options from OptionsFor and
 * check DataFolderUsable before loading anything. Setup failures travel up as error strings and
 * end in exit code 2; an exception inside the frame loop gives 1. Run's setup order matters: store
 * values and ads go in before the scene loads, and the scenario is bound after it.
 */
#include "tools/sim/Simulator.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"
#include "tools/sim/Dump.h"
#include "tools/sim/JsonText.h"
#include "tools/sim/Scenario.h"
#include "tools/sim/Trace.h"

namespace sg::sim {

namespace {

constexpr const char* usage =
    "usage: sim [--content DIR] [--log] [--data-dir DIR] SCENARIO.json\n"
    "       sim [--content DIR] [--data-dir DIR] --dump SCENE";

struct CommandLine {
  std::filesystem::path content = SG_SOURCE_DIR "/content";
  std::filesystem::path dataDir;  // empty: an in-memory store, so runs leave the player's progress alone
  bool log = false;
  bool dump = false;
  std::string dumpScene;
  std::filesystem::path scenario;
};

// Stops at the first bad argument with *error set, leaving cl partly filled. Options may come in
// any order, and a repeated one keeps its last value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& cl, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--content" || a == "--data-dir" || a == "--dump") {
      // Checked before args[++i] below, which would otherwise read past the end.
      if (i + 1 == args.size()) {
        *error = a + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      if (a == "--content")
        cl.content = value;
      else if (a == "--data-dir")
        cl.dataDir = value;
      else {
        cl.dumpScene = value;
        cl.dump = true;
      }
    } else if (a == "--log") {
      cl.log = true;
    } else if (a.starts_with("--")) {
      *error = "unknown option " + a;
      return false;
    } else if (!cl.scenario.empty()) {
      *error = "one scenario at a time (" + cl.scenario.string() + " and " + a + ")";
      return false;
    } else {
      cl.scenario = a;
    }
  }
  // Exactly one of --dump and a scenario must be given. Both make this true == true, neither makes
  // it false == false, and each case gets its own message.
  if (cl.dump == !cl.scenario.empty()) {
    *error = cl.dump ? "--dump takes a scene, not a scenario" : "no scenario given";
    return false;
  }
  if (cl.dump && cl.log) {
    *error = "--log goes with a scenario run, not with --dump";
    return false;
  }
  return true;
}

int Refuse(std::ostream& err, const std::string& message) {
  err << message << '\n';
  return 2;
}

WorldOptions OptionsFor(const CommandLine& cl, uint64_t seed) {
  WorldOptions options;
  options.contentRoot = cl.content;
  if (!cl.dataDir.empty()) options.storePath = StorePathIn(cl.dataDir);
  options.seed = seed;
  return options;
}

// Says what became of the store in the data folder (set aside when damaged). The world would
// carry on with an in-memory store; a run that was given a data folder stops instead.
bool DataFolderUsable(const CommandLine& cl, World& world, std::ostream& err) {
  if (cl.dataDir.empty()) return true;
  if (!world.Store().Notice().empty())
    err << "--data-dir " << cl.dataDir.string() << ": " << world.Store().Notice() << '\n';
  // A notice alone does not stop the run; only a store without a file behind it does.
  return !world.Store().File().empty();
}

int Dump(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  // No scenario supplies a seed here, so it is fixed at 1. No frame is stepped either: the tree is
  // the scene as loading left it.
  World world(OptionsFor(cl, 1));
  if (!DataFolderUsable(cl, world, err)) return 2;
  std::string error;
  if (!world.LoadSceneNow(cl.dumpScene, &error)) return Refuse(err, error);
  out << PrettyJson(DumpWorld(world)) << '\n';
  return 0;
}

int Run(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  Scenario scenario;
  std::string error;
  if (!Scenario::Read(cl.scenario, scenario, &error)) return Refuse(err, error);
  // Built only after the scenario is read, because the seed comes from it.
  World world(OptionsFor(cl, scenario.seed));
  if (!DataFolderUsable(cl, world, err)) return 2;
  world.time.SetFixedDeltaTime(scenario.fixedDt);
  for (const StoredValue& v : scenario.store)
    if (v.isFloat ? !world.Store().SetFloat(v.key, v.number) : !world.Store().SetInt(v.key, v.integer))
      return Refuse(err, cl.scenario.string() + ": /store/" + v.key + ": " + world.Store().LastError());
  scenario.ads.ApplyTo(world.System<Advertisement>());
  if (!world.LoadSceneNow(scenario.scene, &error)) return Refuse(err, cl.scenario.string() + ": /scene: " + error);
  if (!scenario.Bind(world, &error)) return Refuse(err, error);

  // Lines written while the scene loaded count as frame 0's.
  long long logged = 0;
  // Index of the first event not yet applied. It only moves forward, so events must be sorted by
  // frame: with frames 0, 5, 5 the last two both apply before step 5, while one out of order would
  // hold back all behind it.
  size_t next = 0;
  // Declared outside the try so that the handler can name the frame that threw.
  int frame = 0;
  try {
    // A quit requested during a step ends the run before the next frame, so the quitting frame
    // still gets its log and trace lines.
    for (; frame < scenario.frames && !world.QuitRequested(); ++frame) {
      for (; next < scenario.events.size() && scenario.events[next].frame == frame; ++next)
        Apply(scenario.events[next], world);
      // Read before Step, so the trace line carries the time at which the frame began.
      double startTime = world.time.GameTimePrecise();
      world.Step(scenario.frameDt);
      if (cl.log) {
        // A frame that wrote more lines than the log keeps prints those it kept.
        const auto& entries = world.log.Entries();
        // Number of the oldest line still kept, counting all ever written. With 120 written and
        // 100 kept it is 20; if logged stood at 10, it jumps to 20 and printing resumes at
        // entries[0].
        long long first = world.log.Written() - static_cast<long long>(entries.size());
        for (logged = std::max(logged, first); logged < world.log.Written(); ++logged)
          out << InlineJson(LogLine(frame, entries[static_cast<size_t>(logged - first)])) << '\n';
      }
      // Frame 0 is always traced; with every = 3 come 3, 6 and so on. The value must not be zero.
      if (frame % scenario.every == 0) {
        nlohmann::ordered_json line = TraceLine(world, scenario.trace, frame, startTime);
        if (scenario.traceGui) line["gui"] = GuiJson(world);
        out << InlineJson(line) << '\n';
      }
    }
  } catch (const std::exception& e) {
    // Pushes the finished lines out before the error message, so they come first when both streams
    // share a terminal.
    out.flush();
    err << cl.scenario.string() << ": frame " << frame << ": the game threw: " << e.what() << '\n';
    return 1;
  }
  out.flush();
  return 0;
}

}  // namespace

int RunSimulator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandLine cl;
  std::string error;
  // Only command line errors are followed by the usage text; scenario and scene errors are printed
  // alone.
  if (!ParseCommandLine(args, cl, &error)) return Refuse(err, "sim: " + error + "\n" + usage);
  return cl.dump ? Dump(cl, out, err) : Run(cl, out, err);
}

}  // namespace sg::sim
