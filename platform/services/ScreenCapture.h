#pragma once
#include <functional>
#include <string>

#include "platform/core/World.h"

namespace sg {

// Requests to save the picture as a PNG file. The desktop build installs a handler that saves
// the next drawn frame under the name (in the player's data folder); without one, as in
// headless runs, a request is only logged and counted.
class ScreenCapture : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  using Handler = std::function<void(const std::string& fileName)>;

  static void CaptureScreenshot(World& world, const std::string& fileName);

  void SetHandler(Handler h) { handler = std::move(h); }
  int RequestCount() const { return requests; }

 private:
  Handler handler;
  int requests = 0;
};

}  // namespace sg
