/*
 * Starts xdg-open without waiting for it and keeps the child's pid, so that a later Open or the
 * destructor can collect it instead of leaving a zombie.
 */
#include "app/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

extern char** environ;

namespace sg::app {

LinkOpener::~LinkOpener() { Reap(true); }

void LinkOpener::Reap(bool wait) {
  // With WNOHANG, 0 means still running, so that pid stays listed; finished and failed ones are
  // dropped.
  std::erase_if(children, [wait](pid_t pid) { return waitpid(pid, nullptr, wait ? 0 : WNOHANG) != 0; });
}

void LinkOpener::Open(const std::string& webPage) {
  Reap(false);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(webPage.c_str()), nullptr};
  pid_t pid = 0;
  if (int failed = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ)) {
    std::fprintf(stderr, "stargrip: cannot start xdg-open for %s (error %d)\n", webPage.c_str(), failed);
    return;
  }
  children.push_back(pid);
}

}  // namespace sg::app
