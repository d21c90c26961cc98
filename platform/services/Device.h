#pragma once
#include "platform/core/World.h"

namespace sg {

// Facts about the device the game runs on, and its screen's sleep. The desktop build and
// headless runs are not iOS; the desktop build keeps the screen awake while asked to.
class Device : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;

  static bool IsIOS(const World&) { return false; }
  // A browser tab cannot close itself, so the web build has no quitting.
#ifdef __EMSCRIPTEN__
  static bool CanQuit(const World&) { return false; }
#else
  static bool CanQuit(const World&) { return true; }
#endif
  // Whether the screen may dim and sleep while the game runs (the menu says never).
  void SetNeverSleep(bool value) { neverSleep = value; }
  bool NeverSleep() const { return neverSleep; }

 private:
  bool neverSleep = false;
};

}  // namespace sg
