#pragma once
#include <string>
#include <vector>

namespace sg::app {

// Where the frames of a `--profile` run spend their time, pass by pass. Each mark first waits for
// the GPU, so a pass's drawing is counted in that pass and not in whichever one happens to block.
// Unused (no marks, no waiting) unless switched on.
class FrameProfile {
 public:
  void Enable() { enabled = true; }
  bool Enabled() const { return enabled; }
  // At the start of each frame.
  void BeginFrame();
  // At the end of a pass: the time since the previous mark goes to `pass`.
  void Mark(const char* pass);
  // One line: each pass's mean milliseconds per frame, in the order the passes first ran.
  std::string Report() const;

 private:
  struct Pass {
    const char* name;
    double seconds;
  };
  bool enabled = false;
  int frames = 0;
  unsigned long long last = 0;
  std::vector<Pass> passes;
};

}  // namespace sg::app
