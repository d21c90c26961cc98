/*
 * Checks when the world calls a behaviour's hooks. Recorder components write label and hook name
 * into one shared journal, which the fixture points at its own log, so the order of entries is the
 * order of calls across objects. Tests clear the log to leave out hooks that belong to the setup.
 */
#include "Fixture.h"

namespace sg::test {
namespace {

// Records every hook it gets, with its name, into a shared journal.
std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};
SG_COMPONENT(Recorder, Behaviour) { t.Field("label", &Recorder::label); }

class FrameTest : public WorldTest {
 protected:
  // The destructor resets the pointer because log dies before the world in the base class does.
  // Hooks that run while the world is torn down then find null and write nothing.
  FrameTest() { journal = &log; }
  ~FrameTest() override { journal = nullptr; }
  std::vector<std::string> log;
};

TEST_F(FrameTest, HooksRunInFrameOrderAndCreationOrder) {
  auto* a = world.CreateObject("A").AddComponent<Recorder>();
  a->label = "a";
  // Awake and OnEnable ran with the default label, at once.
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  log.clear();
  auto* b = world.CreateObject("B").AddComponent<Recorder>();
  b->label = "b";
  log.clear();
  world.Step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                           "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnGUI", "b.OnGUI"}));
  log.clear();
  // Destroy only marks the object. Its last hooks come at the end of the next step, OnDisable
  // before OnDestroy.
  world.Destroy(&a->Owner());
  world.Step(0.02f);
  EXPECT_EQ(log.back(), "a.OnDestroy");
  EXPECT_EQ(log[log.size() - 2], "a.OnDisable");
  EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(FrameTest, PhysicsStepsFollowTheAccumulatorAndTimeScale) {
  auto* r = world.CreateObject("A").AddComponent<Recorder>();
  r->label = "a";
  auto fixedCount = [&] { return std::count(log.begin(), log.end(), "a.FixedUpdate"); };
  world.Step(1.0f / 60.0f);  // less than one step
  EXPECT_EQ(fixedCount(), 0);
  // Two frames add up to 0.0333 s, enough for one step of 0.02 s, and the rest is carried over.
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(fixedCount(), 1);
  log.clear();
  world.Step(1.0f);  // capped at 0.333 s; with the 0.0133 s carried over that makes 17 steps
  EXPECT_EQ(fixedCount(), 17);
  EXPECT_NEAR(world.time.DeltaTime(), 0.333f, 1e-6);
  log.clear();
  world.time.SetTimeScale(0);
  float before = world.time.GameTime();
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_EQ(fixedCount(), 0);
  EXPECT_EQ(world.time.GameTime(), before);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a.Update"), 10);
  // Unscaled time counts the long frame as its full 1 s, not the capped 0.333 s, and keeps running
  // while the scale is 0.
  EXPECT_NEAR(world.time.UnscaledTime(), 1.0f + 2.0f / 60.0f + 0.2f, 1e-4);
}

TEST_F(FrameTest, DisabledAndInactiveComponentsWaitForTheirStart) {
  SceneObject& parent = world.CreateObject("P");
  SceneObject& child = world.CreateObject("C", &parent.GetTransform());
  parent.SetActive(false);
  auto* r = child.AddComponent<Recorder>();
  EXPECT_TRUE(log.empty());  // not woken while inactive in the hierarchy
  world.Step(0.02f);
  EXPECT_TRUE(log.empty());
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  // Disabled before its first frame, so Start is still owed and comes once the component is
  // enabled again.
  r->SetEnabled(false);
  EXPECT_EQ(log.back(), "r.OnDisable");
  world.Step(0.02f);
  EXPECT_EQ(log.back(), "r.OnDisable");
  r->SetEnabled(true);
  log.clear();
  world.Step(0.02f);
  EXPECT_EQ(log.front(), "r.Start");
}

}  // namespace
}  // namespace sg::test
