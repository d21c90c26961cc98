#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sg {

class Behaviour;
class Log;
class Time;

// Methods scheduled by name on a component, in game time.
class InvokeScheduler {
 public:
  void Add(Behaviour& target, const std::string& method, double due, float repeatEvery);
  void Cancel(const Behaviour& target, const std::string* method);
  bool IsInvoking(const Behaviour& target, const std::string& method) const;
  // Calls everything due at `now`, earliest first, ties in scheduling order.
  void RunDue(double now, Log& log);

 private:
  struct Call {
    Ref<Behaviour> target;
    std::string method;
    double due;
    float repeatEvery;  // 0: once
    long long order;
    bool cancelled = false;
  };
  std::vector<Call> calls;
  long long nextOrder = 0;
};

// The world's running routines.
class RoutineRunner {
 public:
  RoutineRunner(const Time& time) : time(time) {}
  ~RoutineRunner();
  void Start(Behaviour& owner, Routine routine);
  // Resumes every routine whose wait is over (seconds waits only when `gameTimeRuns`).
  void RunDue(bool gameTimeRuns);
  size_t Count() const { return running.size(); }

  const Time& time;

 private:
  friend class Routine;
  void Begin(Ref<Behaviour> owner, Routine::Handle handle);
  // Resumes a routine and, when it finishes, the chain of routines that waited for it.
  void Resume(Routine::Handle handle);
  struct Running {
    Ref<Behaviour> owner;
    Routine::Handle handle;
  };
  std::vector<Running> running;
  Ref<Behaviour> currentOwner;
};

}  // namespace sg
