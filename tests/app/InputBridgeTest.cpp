// SDL's events as the engine's input, without a display: SDL's dummy video driver gives the
// window, a virtual joystick stands in for a game controller.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/InputBridge.h"
#include "game/hud/guiskript.h"
#include "hero/HeroInput.h"
#include "platform/core/World.h"
#include "platform/ui/UIRect.h"

namespace sg::app {
namespace {

// Feeds hand-built SDL events to InputBridge::Handle, runs a frame, and checks what world.input or
// the hero's HeroInput reports. Controller sticks take another path: their values are set on a
// virtual joystick and reach the input without an event. The tests send input first, then call
// Frame, then check, since a press or release shows for a single frame. The HUD tests add the hud
// prefab to the same world and press its widgets at window coordinates worked out from their
// rects.
class Bridge : public testing::Test {
 protected:
  // The order matters: SDL_Init chooses the video driver, so the variable and the hint are set
  // before it, and the bridge comes last because it takes the finished window.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The test's window never has the focus; SDL would drop stick motion for it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 640, 360, 0);
    ASSERT_NE(nullptr, window) << SDL_GetError();
    bridge = std::make_unique<InputBridge>(world, window);
  }
  void TearDown() override {
    // The bridge goes first, while SDL and the window it was given still exist.
    bridge.reset();
    // Zero is a valid device index, so -1 marks a test that plugged in no controller.
    if (joystick >= 0) SDL_JoystickDetachVirtual(joystick);
    SDL_DestroyWindow(window);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }

  // BeginFrame comes before the step, so events handled since the last Frame count for this one.
  void Frame() {
    bridge->BeginFrame();
    world.Step(1.0f / 60);
  }
  // Fills in the scancode, a key's physical position, and no key code from a keyboard layout.
  void Key(SDL_Scancode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = key;
    e.key.repeat = repeat;
    bridge->Handle(e);
  }
  void MouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    bridge->Handle(e);
  }
  // The held buttons travel in the motion event's own mask, so a drag needs no button event before
  // it.
  void MouseMotion(int xrel, int yrel, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    e.motion.state = buttons;
    bridge->Handle(e);
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, with y growing downward.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    bridge->Handle(e);
  }
  // A controller as SDL reports one: plugged in, then read each frame.
  SDL_Joystick* PlugController() {
    // The joystick has as many axes and buttons as SDL's controller enums, so an enum value serves
    // directly as an axis index in Stick.
    joystick = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(joystick, 0) << SDL_GetError();
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEADDED;
    // An added event carries the device index; the removed event further down carries the instance
    // id instead.
    e.cdevice.which = joystick;
    bridge->Handle(e);
    // This lookup finds opened joysticks only, so null means that handling the event did not open
    // the controller.
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(joystick));
    EXPECT_NE(nullptr, j);
    return j;
  }
  // Setting the axis only stores the value; the update makes SDL take it over, ready for the next
  // Frame.
  void Stick(SDL_Joystick* j, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(j, axis, value);
    SDL_GameControllerUpdate();
  }

  // Declared before the bridge that refers to it, so it is destroyed after it.
  World world{WorldOptions{std::filesystem::path(SG_SOURCE_DIR) / "content", {}, 1, false}};
  SDL_Window* window = nullptr;
  std::unique_ptr<InputBridge> bridge;
  int joystick = -1;
};

TEST_F(Bridge, KeysByPositionHoldAndRelease) {
  Key(SDL_SCANCODE_W, true);
  Frame();
  EXPECT_TRUE(world.input.GetKeyDown("W"));
  EXPECT_EQ(1.0f, world.input.GetAxisRaw("Vertical"));
  Key(SDL_SCANCODE_W, true, true);  // the keyboard's repeat is not a new press
  Frame();
  // Still held, but no longer newly pressed: the repeat must not set the down state again.
  EXPECT_TRUE(world.input.GetKey("W"));
  EXPECT_FALSE(world.input.GetKeyDown("W"));
  Key(SDL_SCANCODE_W, false);
  Frame();
  EXPECT_TRUE(world.input.GetKeyUp("W"));
}

TEST_F(Bridge, ScreenSizeAndPointerInPixelsFromTheBottomLeft) {
  MouseButton(SDL_BUTTON_LEFT, true, 100, 50);
  Frame();
  EXPECT_EQ(640, world.input.ScreenWidth());
  EXPECT_EQ(360, world.input.ScreenHeight());
  EXPECT_TRUE(world.input.GetButton("Fire1"));
  // The event's y of 50 counts from the top, so from the bottom it is 360 - 50 = 310; x stays 100.
  EXPECT_EQ(Vector2(100, 310), world.input.PointerPosition());
}

TEST_F(Bridge, MouseTurnsTheViewOnlyWhileTheRightButtonIsHeld) {
  MouseMotion(20, 10, 0);
  Frame();
  EXPECT_EQ(0.0f, world.input.GetAxis("Mouse X"));
  MouseMotion(20, 10, SDL_BUTTON_RMASK);
  Frame();
  // 20 pixels give 2.0, a tenth per pixel; the 10 pixels downward give -1.0 by the same scale with
  // the sign turned.
  EXPECT_FLOAT_EQ(2.0f, world.input.GetAxis("Mouse X"));
  EXPECT_FLOAT_EQ(-1.0f, world.input.GetAxis("Mouse Y"));  // the screen's y grows downward
}

TEST_F(Bridge, WheelScrolls) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // Only the precise value is set, not the whole-number one, so the scroll has to come from this
  // field.
  e.wheel.preciseY = 1;
  bridge->Handle(e);
  Frame();
  EXPECT_FLOAT_EQ(0.1f, world.input.GetAxis("Mouse ScrollWheel"));
}

TEST_F(Bridge, FingersAreTouchesWithSmallIds) {
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
  Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(2u, world.input.Touches().size());
  // SDL's ids 9001 and 42 become 0 and 1, in order of arrival.
  EXPECT_EQ(0, world.input.Touches()[0].fingerId);
  // 0.25 * 640 = 160 across, and (1 - 0.75) * 360 = 90 up from the bottom.
  EXPECT_EQ(Vector2(160, 90), world.input.Touches()[0].position);
  EXPECT_EQ(1, world.input.Touches()[1].fingerId);
  EXPECT_EQ(TouchPhase::Began, world.input.Touches()[1].phase);

  Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f);
  Frame();
  EXPECT_EQ(TouchPhase::Ended, world.input.Touches()[0].phase);
  Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);  // the freed id is taken again
  Frame();
  // Searched for rather than indexed, since finger 42 is still down and the order of the touches
  // is not what is tested.
  bool found = false;
  for (const Touch& t : world.input.Touches()) found = found || (t.fingerId == 0 && t.phase == TouchPhase::Began);
  EXPECT_TRUE(found);
}

TEST_F(Bridge, ControllerSticksMoveAndButtonsAct) {
  SDL_Joystick* j = PlugController();
  ASSERT_NE(nullptr, j);

  Stick(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Stick(j, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away from the player
  Frame();
  EXPECT_FLOAT_EQ(1.0f, world.input.GetAxis("Horizontal"));
  EXPECT_FLOAT_EQ(1.0f, world.input.GetAxis("Vertical"));

  // 3000 of 32767 is about 0.09 of the full push, and must read as exactly zero.
  Stick(j, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  Frame();
  EXPECT_EQ(0.0f, world.input.GetAxis("Horizontal"));

  Stick(j, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  Frame();
  EXPECT_FLOAT_EQ(InputBridge::stickLookScale, world.input.GetAxis("Mouse X"));

  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  bridge->Handle(e);
  Frame();
  EXPECT_TRUE(world.input.GetButtonDown("Jump"));

  // The left stick is still pushed forward and the right one sideways, so the zeros below come
  // from the removal, not from released sticks.
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = SDL_JoystickInstanceID(j);
  bridge->Handle(e);
  Frame();
  EXPECT_EQ(0.0f, world.input.GetAxis("Vertical"));
  EXPECT_EQ(0.0f, world.input.GetAxis("Mouse X"));
}

// The game's own HUD, pressed the ways a player presses it.
class HudBridge : public Bridge {
 protected:
  void SetUp() override {
    Bridge::SetUp();
    std::string error;
    const SceneObject* prefab = world.LoadPrefab("hud", &error);
    ASSERT_NE(nullptr, prefab) << error;
    world.Instantiate(*prefab);
    // Finds the instance in the world; the prefab is only its template.
    hud = world.FindObjectOfType<guiskript>();
    ASSERT_NE(nullptr, hud);
    Frame();  // the screen size reaches the canvas
  }
  // The middle of a widget, in window coordinates (origin at the top left).
  SDL_Point Middle(const std::string& path) {
    const SceneObject* o = world.FindByPath(path);
    EXPECT_NE(nullptr, o) << path;
    // ASSERT cannot be used in a function that returns a value, so a missing widget yields an
    // empty rect and the test goes on to fail without a null access.
    Rect r = o ? o->GetComponent<UIRect>()->ScreenRect() : Rect{};
    int h = 0;
    SDL_GetWindowSize(window, nullptr, &h);
    // Screen rects count y from the bottom and SDL from the top: in the 360 high window a middle
    // at y 90 becomes 270.
    return {static_cast<int>(r.x + r.width / 2), h - static_cast<int>(r.y + r.height / 2)};
  }
  guiskript* hud = nullptr;
};

TEST_F(HudBridge, AClickHoldsAButtonUntilReleased) {
  SDL_Point p = Middle("HUD/Pad1/Forward");
  MouseButton(SDL_BUTTON_LEFT, true, p.x, p.y);
  Frame();
  // The first frame delivers the press to the button; the second starts with the control already
  // held, so the hero's input can read it.
  Frame();
  EXPECT_EQ(1.0f, hud->axisV);
  EXPECT_EQ(1.0f, HeroInput::Of(world).moveVertical);
  MouseButton(SDL_BUTTON_LEFT, false, p.x, p.y);
  Frame();
  Frame();
  EXPECT_EQ(0.0f, hud->axisV);
  EXPECT_EQ(0.0f, HeroInput::Of(world).moveVertical);
}

// A finger reaches the pads through the input layer: the canvas hands it to the button, the
// button to the HUD, the HUD holds the virtual control the hero's record reads.
TEST_F(HudBridge, TwoFingersHoldBothPads) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_Point forward = Middle("HUD/Pad1/Forward"), right = Middle("HUD/Pad2/Right");
  // Middle gives pixels and a finger event wants fractions, so each is divided by the window's
  // size: 160 of 640 is 0.25.
  Finger(SDL_FINGERDOWN, 1, static_cast<float>(forward.x) / w, static_cast<float>(forward.y) / h);
  Finger(SDL_FINGERDOWN, 2, static_cast<float>(right.x) / w, static_cast<float>(right.y) / h);
  Frame();  // the canvas presses both
  Frame();
  EXPECT_EQ(1.0f, HeroInput::Of(world).moveVertical);
  EXPECT_EQ(1.0f, HeroInput::Of(world).turn);
  // Only the first finger lifts; the turn held by the second must survive it.
  Finger(SDL_FINGERUP, 1, static_cast<float>(forward.x) / w, static_cast<float>(forward.y) / h);
  Frame();
  Frame();
  EXPECT_EQ(0.0f, HeroInput::Of(world).moveVertical);
  EXPECT_EQ(1.0f, HeroInput::Of(world).turn);
}

TEST_F(HudBridge, TheEKeyAndControllerBHoldThePullButton) {
  Key(SDL_SCANCODE_E, true);
  Frame();
  EXPECT_TRUE(HeroInput::Of(world).pull);
  EXPECT_TRUE(HeroInput::Of(world).down.e);
  Key(SDL_SCANCODE_E, false);
  Frame();
  EXPECT_FALSE(HeroInput::Of(world).pull);

  // The key is released and checked before this, so the pull seen next can come only from the
  // controller.
  ASSERT_NE(nullptr, PlugController());
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_B;
  bridge->Handle(e);
  Frame();
  EXPECT_TRUE(HeroInput::Of(world).pull);
  EXPECT_TRUE(HeroInput::Of(world).eHeld);
}

TEST_F(HudBridge, TheRightStickTurnsThroughTheSecondPad) {
  SDL_Joystick* j = PlugController();
  ASSERT_NE(nullptr, j);
  // A full push left gives -1 after one frame, where the pads pressed by pointer or finger are
  // given two.
  Stick(j, SDL_CONTROLLER_AXIS_RIGHTX, -32767);
  Frame();
  EXPECT_EQ(-1.0f, HeroInput::Of(world).turn);
  Stick(j, SDL_CONTROLLER_AXIS_RIGHTX, 0);
  Frame();
  EXPECT_EQ(0.0f, HeroInput::Of(world).turn);
}

}  // namespace
}  // namespace sg::app
