/*
 * Takes an exclusive flock on instance.lock inside the data folder, creating the folder if needed.
 * The descriptor stays open for the life of the returned object, so destroying that object gives
 * the folder up.
 */
#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sg::app {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dataFolder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  const std::filesystem::path file = dataFolder / "instance.lock";
  // A flock is shared by inherited descriptors, so without O_CLOEXEC a program started from here
  // could keep the folder locked after the game ends.
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // No lock where none can be made: the store cannot keep progress there either, and says so.
  if (fd < 0) return std::unique_ptr<InstanceLock>(new InstanceLock(-1));
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    int why = errno;
    close(fd);
    *error = why == EWOULDBLOCK ? "another Stargrip is running with the data folder '" + dataFolder.string() +
                                      "'; close it first (two at once would lose each other's progress)"
                                : "cannot lock the data folder '" + dataFolder.string() + "': " + std::strerror(why);
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
  if (fd >= 0) close(fd);
}

}  // namespace sg::app
