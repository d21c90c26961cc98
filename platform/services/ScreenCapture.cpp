/*
 * Counts and logs each named request before passing it to the handler, if one is set; an empty
 * name is dropped uncounted.
 */
#include "platform/services/ScreenCapture.h"

namespace sg {

void ScreenCapture::CaptureScreenshot(World& world, const std::string& fileName) {
  if (fileName.empty()) {
    world.log.Error("screen capture: no file name given; nothing is saved");
    return;
  }
  ScreenCapture& self = world.System<ScreenCapture>();
  self.requests++;
  world.log.Info("screen capture requested: {}", fileName);
  if (self.handler) self.handler(fileName);
}

}  // namespace sg
