#include "Fixture.h"

namespace sg::test {
namespace {

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  std::vector<std::string> events;
  void Tick() { ticks++; }
  void Note(std::string s) { events.push_back(std::move(s) + "@" + std::to_string(GetWorld().time.FrameCount())); }

  Routine Inner() {
    Note("inner-start");
    co_await WaitSeconds(0.1f);
    Note("inner-end");
  }
  Routine Outer() {
    Note("outer-start");
    co_await NextFrame();
    Note("outer-frame");
    co_await Inner();
    Note("outer-end");
  }
  Routine Forever() {
    for (;;) {
      co_await WaitSeconds(0.05f);
      ticks++;
    }
  }
};
SG_COMPONENT(Ticker, Behaviour) {
  t.State("ticks", &Ticker::ticks);
  t.Method("Tick", &Ticker::Tick);
}

using ScheduleTest = WorldTest;

TEST_F(ScheduleTest, InvokeOnceRepeatCancel) {
  auto* t = world.CreateObject("T").AddComponent<Ticker>();
  t->Invoke("Tick", 0.1f);
  EXPECT_TRUE(t->IsInvoking("Tick"));
  Frames(4);  // 0.08 s
  EXPECT_EQ(t->ticks, 0);
  Frames(1);  // 0.10 s
  EXPECT_EQ(t->ticks, 1);
  EXPECT_FALSE(t->IsInvoking("Tick"));

  t->InvokeRepeating("Tick", 0.0f, 0.04f);
  Frames(10);  // due at +0, 0.04, ..., 0.2 -> but the first ran at once on the next frame
  EXPECT_EQ(t->ticks, 1 + 6);
  t->CancelInvoke("Tick");
  Frames(10);
  EXPECT_EQ(t->ticks, 7);
  EXPECT_FALSE(t->IsInvoking("Tick"));
}

TEST_F(ScheduleTest, UnknownMethodIsAnErrorAndSchedulesNothing) {
  auto* t = world.CreateObject("T").AddComponent<Ticker>();
  t->Invoke("Nope", 0.0f);
  EXPECT_TRUE(world.log.Contains(LogLevel::Error, "Nope"));
  EXPECT_FALSE(t->IsInvoking("Nope"));
}

TEST_F(ScheduleTest, TimeScaleZeroHoldsInvokesAndSecondWaits) {
  auto* t = world.CreateObject("T").AddComponent<Ticker>();
  t->Invoke("Tick", 0.02f);
  t->StartRoutine(t->Forever());
  world.time.SetTimeScale(0.0f);
  Frames(20);
  EXPECT_EQ(t->ticks, 0);
  world.time.SetTimeScale(1.0f);
  Frames(3);  // 0.06 s: the invoke and one routine wake-up
  EXPECT_EQ(t->ticks, 2);
}

TEST_F(ScheduleTest, RoutinesWaitFramesSecondsAndEachOther) {
  auto* t = world.CreateObject("T").AddComponent<Ticker>();
  world.Step(0.02f);  // frame 1
  t->StartRoutine(t->Outer());
  EXPECT_EQ(t->events, (std::vector<std::string>{"outer-start@1"}));
  Frames(1);  // frame 2: the frame wait ends, the inner routine starts and waits 0.1 s
  EXPECT_EQ(t->events.back(), "inner-start@2");
  Frames(4);  // frame 6: 0.08 s later
  EXPECT_EQ(t->events.back(), "inner-start@2");
  Frames(1);  // frame 7: the inner wait ends and the outer goes on in the same frame
  EXPECT_EQ(t->events, (std::vector<std::string>{"outer-start@1", "outer-frame@2", "inner-start@2", "inner-end@7",
                                                 "outer-end@7"}));
  EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(ScheduleTest, RoutineOfDestroyedOwnerEndsWithoutRunning) {
  auto* t = world.CreateObject("T").AddComponent<Ticker>();
  t->StartRoutine(t->Outer());
  world.Destroy(&t->Owner());
  Frames(20);  // under ASan: no touch of the freed component
  EXPECT_EQ(world.Routines().Count(), 0u);
  EXPECT_EQ(world.Find("T"), nullptr);
}

TEST_F(ScheduleTest, InvokeOfDestroyedTargetIsDropped) {
  auto* t = world.CreateObject("T").AddComponent<Ticker>();
  t->InvokeRepeating("Tick", 0.0f, 0.02f);
  world.Destroy(&t->Owner());
  Frames(5);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sg::test
