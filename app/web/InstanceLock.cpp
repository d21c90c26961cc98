// In the browser the page holds the lock: two tabs would each write back their own copy of the
// progress, so the page loads the game only while it holds the browser's lock on the store
// (index.html), and the store's folder gets no lock file of its own to keep.
#include "app/InstanceLock.h"

namespace sg::app {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path&, std::string*) {
  return std::unique_ptr<InstanceLock>(new InstanceLock(-1, ""));
}

InstanceLock::~InstanceLock() = default;

}  // namespace sg::app
