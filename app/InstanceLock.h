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
  // Null with a message for the player when another game holds the folder. A folder the lock
  // cannot be made in (read-only, not a folder) gets an empty lock: the game runs on, and the
  // store says that it cannot keep progress there.
  static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& dataFolder, std::string* error);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd(fd) {}
  int fd;  // -1: no lock could be made
};

}  // namespace sg::app
