/*
 * Polls Space each frame, logging while it is held, but raises the counter and captures only on
 * the frame it goes down, so holding the key gives one picture.
 */
#include "game/menu/screenshots.h"

#include <string>

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/services/ScreenCapture.h"

namespace sg {
namespace {

// The capture key as it went this frame.
struct CaptureKey {
  bool held;
  bool down;
};

}  // namespace

void screenshots::Update() {
  World& world = GetWorld();
  const CaptureKey space{.held = world.input.GetKey("Space"), .down = world.input.GetKeyDown("Space")};
  if (space.held) world.log.Info("space");
  if (!space.down) return;
  world.log.Info("aa");
  // Raised before the name is built: from 0, the first file is screen1.png.
  ++counter;
  ScreenCapture::CaptureScreenshot(world, "screen" + std::to_string(counter) + ".png");
}

SG_COMPONENT(screenshots, Behaviour) { t.State("counter", &screenshots::counter); }

}  // namespace sg
