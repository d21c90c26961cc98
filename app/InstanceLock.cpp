/*
 * Guards a data folder by holding an exclusive flock on a file in it for as long as the
 * InstanceLock lives. Acquire ends in one of three ways: a held lock, null when another holder has
 * it, or an object without a lock that carries the reason.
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
  auto notHeld = [&](int why) {
    return std::unique_ptr<InstanceLock>(
        new InstanceLock(-1, "the data folder '" + dataFolder.string() + "' cannot be locked ('" + file.string() +
                                 "': " + std::strerror(why) + "); progress will not be kept this time"));
  };
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return notHeld(errno);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno, and both the test and the message need
    // flock's own error.
    int why = errno;
    close(fd);
    if (why != EWOULDBLOCK) return notHeld(why);
    *error = "another Stargrip is running with the data folder '" + dataFolder.string() +
             "'; close it first (two at once would lose each other's progress)";
    return nullptr;
  }
  return std::unique_ptr<InstanceLock>(new InstanceLock(fd, ""));
}

InstanceLock::~InstanceLock() {
  if (fd >= 0) close(fd);
}

}  // namespace sg::app
