#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

namespace sg::app {

// Opens web pages with the desktop's opener (xdg-open). The page goes over as one argument of
// the program, never through a shell; only pages UriOpener has decided on arrive here.
class LinkOpener {
 public:
  ~LinkOpener();
  void Open(const std::string& webPage);

 private:
  void Reap(bool wait);
  std::vector<pid_t> children;
};

}  // namespace sg::app
