/*
 * Supplies the tests' components and a throwaway content folder, and runs the simulator on it
 * inside the test process. The SG_COMPONENT blocks set the names that scenes, events and trace
 * paths use, so changing a string there breaks JSON in the tests. Run stores a scenario and hands
 * over to Sim, which adds the content option and gathers the exit code and both streams into a
 * Result.
 */
#include "SimFixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/store/KeyValueStore.h"
#include "tools/sim/Simulator.h"

namespace sg::test {

void InputProbe::Update() {
  const Input& in = GetWorld().input;
  held = in.GetKey(key);
  pressed = in.GetKeyDown(key);
  released = in.GetKeyUp(key);
  mouseX = in.GetAxis("Mouse X");
  touches = static_cast<int>(in.Touches().size());
  // With no touch the list is empty and must not be indexed; the resting values also keep an ended
  // touch from lingering in the trace.
  touchPosition = touches ? in.Touches()[0].position : Vector2{0, 0};
  touchPhase = touches ? static_cast<int>(in.Touches()[0].phase) : -1;
}

void RunCounter::Start() {
  KeyValueStore& store = GetWorld().Store();
  // A missing key counts as 0, so a fresh store holds 1 after the first start.
  store.SetInt("runs", store.GetInt("runs") + 1);
}

SG_ENUM(Mood, "Calm", "Angry");

SG_COMPONENT(Kinds, Behaviour) {
  t.Field("flag", &Kinds::flag);
  t.Field("count", &Kinds::count);
  t.Field("speed", &Kinds::speed);
  t.Field("label", &Kinds::label);
  t.Field("offset", &Kinds::offset);
  t.Field("mood", &Kinds::mood);
  t.Field("partner", &Kinds::partner);
  t.Field("anchor", &Kinds::anchor);
  t.Field("rival", &Kinds::rival);
  t.Field("numbers", &Kinds::numbers);
  t.Field("friends", &Kinds::friends);
  // Update overwrites roll each frame, so it is registered as state to be traced, unlike the
  // fields above that scenes and scenarios set.
  t.State("roll", &Kinds::roll);
  t.Property("doubled", &Kinds::Doubled);
  t.Method("Bump", &Kinds::Bump);
  t.Method("Add", &Kinds::Add);
  t.Method("Speak", &Kinds::Speak);
  t.Method("DestroyPartner", &Kinds::DestroyPartner);
  t.Method("Leave", &Kinds::Leave);
  t.Method("Explode", &Kinds::Explode);
}

SG_COMPONENT(InputProbe, Behaviour) {
  t.Field("key", &InputProbe::key);
  t.State("held", &InputProbe::held);
  t.State("pressed", &InputProbe::pressed);
  t.State("released", &InputProbe::released);
  t.State("mouseX", &InputProbe::mouseX);
  t.State("touches", &InputProbe::touches);
  t.State("touchPosition", &InputProbe::touchPosition);
  t.State("touchPhase", &InputProbe::touchPhase);
}

SG_COMPONENT(StepCounter, Behaviour) { t.State("steps", &StepCounter::steps); }
// Nothing to expose, but the scene still needs the type name registered.
SG_COMPONENT(RunCounter, Behaviour) {}

namespace {

std::filesystem::path MakeDir() {
  static int counter = 0;
  // The process id keeps parallel test programs apart, and the counter keeps fixtures within one
  // process apart.
  auto p = std::filesystem::temp_directory_path() /
           ("sg_sim_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(p);
  return p;
}

}  // namespace

SimTest::SimTest() : dir(MakeDir()) {
  Write("build.json", R"({"scenes": ["probe"]})");
  // The partner reference names id 2, which is declared after Thing, so links do not depend on the
  // order of objects.
  Write("scenes/probe.json", R"({"objects": [
    {"id": 1, "name": "Thing", "components": [{"type": "Kinds", "partner": {"ref": 2}}, {"type": "StepCounter"}]},
    {"id": 2, "name": "Other", "children": [{"id": 3, "name": "Child"}]},
    {"id": 4, "name": "Keys", "components": [{"type": "InputProbe", "key": "W"}]},
    {"id": 5, "name": "Mouse", "components": [{"type": "InputProbe", "key": "Mouse0"}]}
  ]})");
}

SimTest::~SimTest() { std::filesystem::remove_all(dir); }

void SimTest::Write(const std::string& relative, const std::string& text) const {
  auto p = dir / relative;
  std::filesystem::create_directories(p.parent_path());
  // Replaces an existing file, which is how tests swap the probe scene; the stream closes here, so
  // a following run reads the full text.
  std::ofstream(p) << text;
}

SimTest::Result SimTest::Sim(std::vector<std::string> args) const {
  args.insert(args.begin(), {"--content", dir.string()});
  std::ostringstream out, err;
  Result r;
  r.code = sim::RunSimulator(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

SimTest::Result SimTest::Run(const std::string& scenario, std::vector<std::string> options) const {
  Write("scenario.json", scenario);
  options.push_back(Path("scenario.json").string());
  return Sim(options);
}

std::vector<nlohmann::json> SimTest::Result::Lines() const {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  // A line that is not JSON throws and so fails the test; empty output gives an empty vector.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace sg::test
