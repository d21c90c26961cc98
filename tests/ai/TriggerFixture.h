#pragma once
#include "AgentFixture.h"
#include "platform/physics/BoxCollider.h"

namespace sg::test {

// An agent at the origin looking along +z, standing in "Idle" whose triggers lead to "Chase".
// Its target list is refreshed every frame, so cases can place targets after it has started.
class TriggerTest : public AgentTest {
 protected:
  TriggerTest() { fsm->SetFinderCachePoint(CachePoint::EveryFrame); }

  // A trigger of type T on the enemy, tried by Idle and leading to Chase.
  template <class T>
  T& Wire() {
    auto* t = enemy.AddComponent<T>();
    t->transitionState = &chase;
    idle.triggers.emplace_back(t);
    return *t;
  }
  void Start() { Begin(&idle); }
  // Enters Idle afresh (its triggers initialised again) and runs one frame.
  bool FiresNextFrame() {
    fsm->ChangeActiveState(&idle);
    Frames(1);
    return Fired();
  }
  bool Fired() const { return fsm->currentState.Get() == &chase; }
  SceneObject& Wall(const Vector3& at, const Vector3& size) {
    SceneObject& o = world.CreateObject("Wall");
    o.GetTransform().SetPosition(at);
    o.AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  // One error or warning in the log, and it names the enemy and the trigger's kind.
  void ExpectOneReport(const std::string& kind) {
    int reports = world.log.Count(LogLevel::Error) + world.log.Count(LogLevel::Warning);
    EXPECT_EQ(reports, 1);
    ASSERT_FALSE(world.log.Entries().empty());
    const std::string& text = world.log.Entries().back().text;
    EXPECT_NE(text.find("enemy \"Enemy\""), std::string::npos) << text;
    EXPECT_NE(text.find(kind), std::string::npos) << text;
  }

  ProbeState& idle = AddState("Idle");
  ProbeState& chase = AddState("Chase");
};

}  // namespace sg::test
