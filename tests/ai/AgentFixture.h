#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ai/core/AIBehaviors.h"
#include "platform/core/World.h"

namespace sg::test {

// What the probes did, in order: "A.Init", "T.Evaluate", ...
inline std::vector<std::string>* journal = nullptr;
inline void Note(const std::string& line) {
  if (journal) journal->push_back(line);
}

// A state that writes each step into the journal.
class ProbeState : public BaseState {
 public:
  bool reasonResult = true;
  bool rotates = false;
  void Init(AIBehaviors&) override { Note(name + ".Init"); }
  bool Reason(AIBehaviors&) override {
    Note(name + ".Reason");
    return reasonResult;
  }
  void Action(AIBehaviors&) override { Note(name + ".Action"); }
  void StateEnded(AIBehaviors&) override { Note(name + ".End"); }
  bool RotatesTowardTarget() const override { return rotates; }
};

// A trigger with a set answer that writes its evaluations into the journal.
class ProbeTrigger : public BaseTrigger {
 public:
  std::string label;
  bool answer = false;
  bool invertible = true;
  int inits = 0;
  void Init(AIBehaviors&) override { inits++; }
  bool Evaluate(AIBehaviors&) override {
    Note(label + ".Evaluate");
    return answer;
  }
  bool CanInvertResult() const override { return invertible; }
};

// An enemy built while inactive, so that its parts are set up before it wakes.
class AgentTest : public ::testing::Test {
 protected:
  AgentTest() {
    journal = &lines;
    enemy.SetActive(false);
    fsm = enemy.AddComponent<AIBehaviors>();
  }
  ~AgentTest() override { journal = nullptr; }

  ProbeState& AddState(const std::string& name) {
    auto* s = enemy.AddComponent<ProbeState>();
    s->name = name;
    fsm->states.emplace_back(s);
    return *s;
  }
  ProbeTrigger& AddTrigger(const std::string& label, bool answer, BaseState* to) {
    auto* t = enemy.AddComponent<ProbeTrigger>();
    t->label = label;
    t->answer = answer;
    t->transitionState = to;
    return *t;
  }
  // Wakes the agent and runs its first frame (start, then a tick).
  void Begin(BaseState* initial) {
    fsm->initialState = initial;
    enemy.SetActive(true);
    lines.clear();
    world.Step(frame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(frame);
  }
  SceneObject& MakeTarget(const std::string& name, const Vector3& at, const std::string& tag = "Player") {
    SceneObject& o = world.CreateObject(name);
    o.tag = tag;
    o.GetTransform().SetPosition(at);
    return o;
  }

  static constexpr float frame = 0.02f;
  static WorldOptions Options() {
    WorldOptions o;
    o.contentRoot = std::filesystem::path(SG_SOURCE_DIR) / "content";  // for templates such as the arrow
    return o;
  }
  World world{Options()};
  std::vector<std::string> lines;
  SceneObject& enemy = world.CreateObject("Enemy");
  AIBehaviors* fsm = nullptr;
};

}  // namespace sg::test
