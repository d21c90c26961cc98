#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace sg::app {

// One game per data folder: two at once would each write back their own copy of the progress
// and lose the other's (a level start one counts under "remindValue" is overwritten by the
// other's count). The lock is the operating system's, so it goes with the process however
// that ends.
class InstanceLock {
 public:
  // Null with a message for the player when another game holds the folder. A lock that cannot
  // be taken otherwise (a read-only folder, an "instance.lock" that is a folder) is not held:
  // the game then plays without its store, so as not to write one another game may be writing.
  static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& dataFolder, std::string* error);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool Held() const { return problem.empty(); }
  // Why the lock is not held, for the player; empty when it is.
  const std::string& Problem() const { return problem; }

 private:
  InstanceLock(int fd, std::string problem) : fd(fd), problem(std::move(problem)) {}
  int fd;  // -1: none of ours (not taken, or held by the web page)
  std::string problem;
};

}  // namespace sg::app
