/*
 * Runs delayed method calls and coroutines against game time. InvokeScheduler keeps named calls
 * with due times, and RunDue picks them one by one in order of time. RoutineRunner owns the
 * coroutine handles: Start begins a routine at once, its awaits record in the promise what it
 * waits for, and RunDue resumes it when that is reached. Both hold their targets by Ref and drop
 * entries whose target is gone. Entries are marked during a pass and erased at its end, because
 * the code being run may add or cancel others.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sg {

void InvokeScheduler::Add(Behaviour& target, const std::string& method, double due, float repeatEvery) {
  calls.push_back({Ref<Behaviour>(&target), method, due, repeatEvery, nextOrder++});
}

// A null method cancels every call on the target. Calls are just marked here, since a running
// method may cancel while RunDue still works on the list.
void InvokeScheduler::Cancel(const Behaviour& target, const std::string* method) {
  for (Call& c : calls)
    if (c.target.Get() == &target && (!method || c.method == *method)) c.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Behaviour& target, const std::string& method) const {
  for (const Call& c : calls)
    if (!c.cancelled && c.target.Get() == &target && c.method == method) return true;
  return false;
}

// The list is searched afresh after each call, so a method that schedules something already due
// gets it run in this same pass.
void InvokeScheduler::RunDue(double now, Log& log) {
  for (;;) {
    // The earliest due call; ties go to the one scheduled first.
    Call* next = nullptr;
    for (Call& c : calls)
      if (!c.cancelled && c.due <= now + Time::epsilon &&
          (!next || c.due < next->due || (c.due == next->due && c.order < next->order)))
        next = &c;
    if (!next) break;
    Behaviour* target = next->target.Get();
    // Target and name are copied out because the called method may add calls, which can move the
    // vector and leave `next` dangling.
    std::string method = next->method;
    if (next->repeatEvery > 0.0f) {
      // The period is added to the old due time, not to now, so lateness does not build up: a call
      // due at 1.0 every 0.5 that runs at 1.02 is next due at 1.5. This comes before the call, so
      // the method can cancel its own repetition.
      next->due += next->repeatEvery;
    } else {
      next->cancelled = true;
    }
    if (!target) {
      next->cancelled = true;
      continue;
    }
    // A repeating call that can never catch up is run once per frame, not forever.
    if (next->repeatEvery > 0.0f && next->due <= now) next->due = now + next->repeatEvery;
    const MethodInfo* m = target->Type().FindMethod(method);
    std::string error;
    if (m && !m->call(*target, {}, &error)) log.Error("Invoke \"{}\": {}", method, error);
  }
  std::erase_if(calls, [](const Call& c) { return c.cancelled || !c.target; });
}

void Routine::promise_type::unhandled_exception() {
  // Rethrowing is how the current exception's text is reached for the message before the process
  // aborts.
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "routine threw: %s\n", e.what());
  }
  std::abort();
}

// The awaited routine starts at once under the waiting routine's owner. Its parent link and the
// Child wait are set before Begin, because it may finish inside Begin, where Resume follows that
// link.
void Routine::await_suspend(Handle waiting) {
  RoutineRunner* runner = waiting.promise().runner;
  Handle child = Release();
  child.promise().parent = waiting;
  waiting.promise().wait = Wait::Child;
  runner->Begin(runner->currentOwner, child);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = Routine::Wait::Seconds;
  p.wakeTime = p.runner->time.GameTimePrecise() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = Routine::Wait::Frame;
  // The current frame is stored and RunDue asks for a greater one, so a routine that waits in
  // frame 10 goes on in frame 11 at the earliest.
  p.wakeFrame = p.runner->time.FrameCount();
}

RoutineRunner::~RoutineRunner() {
  for (Running& r : running)
    if (r.handle) r.handle.destroy();
}

void RoutineRunner::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (h) Begin(Ref<Behaviour>(&owner), h);
}

void RoutineRunner::Begin(Ref<Behaviour> owner, Routine::Handle handle) {
  handle.promise().runner = this;
  // The entry must be in the list before Resume, which looks up the owner there.
  running.push_back({owner, handle});
  Resume(handle);
}

// Routines can start others while running, so the current owner is saved and restored around each
// step. A finished routine's entry is emptied, not erased, which keeps the indexes of a RunDue in
// progress valid.
void RoutineRunner::Resume(Routine::Handle handle) {
  while (handle) {
    Ref<Behaviour> saved = currentOwner;
    for (Running& r : running)
      if (r.handle == handle) currentOwner = r.owner;
    handle.promise().wait = Routine::Wait::None;
    handle.resume();
    currentOwner = saved;
    if (!handle.promise().done) return;
    Routine::Handle parent = handle.promise().parent;
    for (Running& r : running)
      if (r.handle == handle) r.handle = {};
    handle.destroy();
    handle = parent;  // the routine that waited for this one goes on now
  }
}

void RoutineRunner::RunDue(bool gameTimeRuns) {
  double now = time.GameTimePrecise();
  long long frame = time.FrameCount();
  // Walked by index because a resumed routine may append entries. One waiting for a child meets
  // neither due test; it goes on through Resume when the child ends.
  for (size_t i = 0; i < running.size(); ++i) {
    Routine::Handle h = running[i].handle;
    if (!h) continue;
    if (!running[i].owner) {
      // The owner is gone: the routine ends where it stands.
      h.destroy();
      running[i].handle = {};
      continue;
    }
    auto& p = h.promise();
    bool due = (p.wait == Routine::Wait::Frame && frame > p.wakeFrame) ||
               (p.wait == Routine::Wait::Seconds && gameTimeRuns && now + Time::epsilon >= p.wakeTime);
    if (due) Resume(h);
  }
  std::erase_if(running, [](const Running& r) { return !r.handle; });
}

}  // namespace sg
