#pragma once
// Resumable routines as C++20 coroutines:
//   Routine Blink() { co_await WaitSeconds(0.2f); ...; co_await NextFrame(); co_await Other(); }
// A routine runs at once up to its first wait when started; the world resumes it afterwards.
// Nobody cancels routines; a routine whose owner is destroyed simply ends without running further.
#include <utility>
#include "platform/core/Coroutine.h"

namespace sg {

class RoutineRunner;

class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  enum class Wait { None, Seconds, Frame, Child };

  struct promise_type {
    RoutineRunner* runner = nullptr;
    Wait wait = Wait::None;
    double wakeTime = 0;      // game time at which a seconds wait ends
    long long wakeFrame = 0;  // frame after which a frame wait ends
    Handle parent;            // the routine waiting for this one
    bool done = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle) handle.destroy();
  }
  Handle Release() { return std::exchange(handle, {}); }

  // co_await on a routine starts it as a child and waits until it has finished.
  bool await_ready() const noexcept { return !handle; }
  void await_suspend(Handle waiting);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

struct WaitSeconds {
  // Spelled out for the compilers (clang 14, the fuzz build's) that cannot yet build an
  // aggregate from parentheses.
  explicit WaitSeconds(float seconds) : seconds(seconds) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace sg
