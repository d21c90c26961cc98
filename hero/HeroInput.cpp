/*
 * Gathers the world's input into one record per frame and hands every reader a reference to it. Of
 * compares the record's frame with the world's frame count and calls Gather only where they
 * differ, so later reads in the frame see the same values. The record is overwritten in place at
 * the next gather: copy a value that must outlast the frame.
 */
#include "hero/HeroInput.h"

#include "platform/core/World.h"

namespace sg {
namespace {

// Holds the world's record and the frame it was gathered in.
class HeroInputRecord : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  HeroInput record;
  // Matches no counted frame, so the first read gathers.
  long long frame = -1;
};

HeroInput Gather(const Input& input) {
  HeroInput in;
  in.movePad = {input.GetVirtualAxis(pads::moveRight, pads::moveLeft),
                input.GetVirtualAxis(pads::moveForward, pads::moveBackward)};
  in.lookPadHorizontal = input.GetVirtualAxis(pads::lookRight, pads::lookLeft);
  // Needs movePad filled above, as it is the fallback here. "Horizontal" also overrides turn
  // below, so one deflection shows in both values.
  in.moveHorizontal = input.AxisOverPad("Horizontal", in.movePad.x);
  in.moveVertical = input.AxisOverPad("Vertical", in.movePad.y);
  in.turn = input.AxisOverPad("Horizontal", in.lookPadHorizontal);
  in.pitch = input.AxisOverPad("Mouse Y", input.GetVirtualAxis(pads::lookForward, pads::lookBackward));
  in.pull = input.GetVirtualButton(pads::pull);

  in.horizontal = input.GetAxis("Horizontal");
  in.vertical = input.GetAxis("Vertical");
  in.horizontalRaw = input.GetAxisRaw("Horizontal");
  in.verticalRaw = input.GetAxisRaw("Vertical");
  in.mouseX = input.GetAxis("Mouse X");
  in.mouseY = input.GetAxis("Mouse Y");
  in.mouseXRaw = input.GetAxisRaw("Mouse X");
  in.scrollWheel = input.GetAxis("Mouse ScrollWheel");
  in.fire1Held = input.GetButton("Fire1");
  in.jumpHeld = input.GetButton("Jump");
  in.shiftHeld = input.GetKey("LeftShift");
  in.eHeld = input.GetKey("E");
  in.wReleased = input.GetKeyUp("W");
  in.wHeld = input.GetKey("W");
  // Designated initializers must follow the order in which Pressed declares its members, or this
  // does not compile.
  in.down = {
      .w = input.GetKeyDown("W"),
      .s = input.GetKeyDown("S"),
      .a = input.GetKeyDown("A"),
      .d = input.GetKeyDown("D"),
      .leftShift = input.GetKeyDown("LeftShift"),
      .x = input.GetKeyDown("X"),
      .v = input.GetKeyDown("V"),
      .c = input.GetKeyDown("C"),
      .q = input.GetKeyDown("Q"),
      .e = input.GetKeyDown("E"),
      .r = input.GetKeyDown("R"),
      .t = input.GetKeyDown("T"),
      .b = input.GetKeyDown("B"),
      .n = input.GetKeyDown("N"),
      .g = input.GetKeyDown("G"),
      .h = input.GetKeyDown("H"),
      .j = input.GetKeyDown("J"),
      .fire1 = input.GetButtonDown("Fire1"),
      .fire2 = input.GetButtonDown("Fire2"),
      .one = input.GetKeyDown("1"),
      .two = input.GetKeyDown("2"),
      .three = input.GetKeyDown("3"),
  };
  return in;
}

}  // namespace

const HeroInput& HeroInput::Of(World& world) {
  auto& held = world.System<HeroInputRecord>();
  if (held.frame != world.time.FrameCount()) {
    held.record = Gather(world.input);
    held.frame = world.time.FrameCount();
  }
  return held.record;
}

}  // namespace sg
