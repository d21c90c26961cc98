/*
 * Checks command-line parsing into AppOptions and the mapping from SDL keys and mouse buttons to
 * the engine's key names. The option tests go through one helper that builds an argument list and
 * hands it to ParseOptions, then look at the filled struct or at the error text. The refused
 * inputs sit in a table, and a single parameterised test runs over its rows. The key tests compare
 * the SDL side with the engine's key table in both directions, so a name present on one side and
 * absent from the other shows up.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/KeyMap.h"
#include "platform/input/Input.h"

namespace sg::app {
namespace {

// Puts a program name in front, because ParseOptions takes argc and argv as main receives them.
// The vector is taken by value, so the insertion changes a local copy and the caller's list, such
// as a BadCase's arguments, stays as it was.
bool Parse(std::vector<const char*> args, AppOptions& out, std::string* error) {
  args.insert(args.begin(), "stargrip");
  return ParseOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(Options, ReadsEveryFlag) {
  AppOptions o;
  std::string error;
  // An ASSERT, since the checks below would only pile up noise after a failed parse. --call
  // appears twice to show that repeated uses add up in order instead of the last one winning.
  ASSERT_TRUE(Parse({"--scene",      "sandbox",
                     "--level",      "12",
                     "--frames",     "120",
                     "--screenshot", "out/shot.png",
                     "--record",     "out/play.json",
                     "--seed",       "7",
                     "--size",       "640x360",
                     "--content",    ".",
                     "--data-dir",   "/tmp/sg",
                     "--call",       "HUD:guiskript.forward",
                     "--call",       "HUD:guiskript.pull",
                     "--samples",    "2",
                     "--profile",    "--render-scale",
                     "0.5"},
                    o, &error))
      << error;
  EXPECT_EQ("sandbox", o.scene);
  // 12 is the top of the accepted range; the bad cases below refuse 13 and 0. value() throws on an
  // empty optional, so a flag that was dropped also fails here.
  EXPECT_EQ(12, o.level.value());
  EXPECT_EQ(120, o.frames);
  EXPECT_EQ("out/shot.png", o.screenshot);
  EXPECT_EQ("out/play.json", o.record);
  EXPECT_EQ(7u, o.seed.value());
  EXPECT_EQ(640, o.width);
  EXPECT_EQ(360, o.height);
  EXPECT_EQ(".", o.contentDir);
  EXPECT_EQ("/tmp/sg", o.dataDir);
  EXPECT_EQ((std::vector<std::string>{"HUD:guiskript.forward", "HUD:guiskript.pull"}), o.calls);
  EXPECT_EQ(2, o.samples);
  EXPECT_TRUE(o.profile);
  // 0.5 has an exact binary form, so an exact comparison of floats holds here.
  EXPECT_EQ(0.5f, o.renderScale.value());
}

TEST(Options, DefaultsLeaveChoicesToTheProgram) {
  AppOptions o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, &error));
  EXPECT_EQ("", o.scene);
  EXPECT_EQ(0, o.frames);
  // Unset is kept apart from a number: an empty optional says that no seed was given, which a
  // plain 0 could not.
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_FALSE(o.level.has_value());
  EXPECT_EQ(1280, o.width);
  EXPECT_EQ(720, o.height);
  EXPECT_EQ(0, o.samples);  // the program picks by renderer
  EXPECT_FALSE(o.profile);
  EXPECT_FALSE(o.renderScale.has_value());  // the player's setting, else the host's default
}

// One refused command line, without the program name, and the text its error has to contain.
struct BadCase {
  std::vector<const char*> args;
  const char* message;  // a part of the one-line error
};

class BadOptions : public testing::TestWithParam<BadCase> {};

// Matches a part of the message, so its wording around that part may change, but the error must
// stay free of line breaks: ProgramTest.cpp counts the lines the program prints for bad values.
TEST_P(BadOptions, SayWhatIsWrong) {
  AppOptions o;
  std::string error;
  EXPECT_FALSE(Parse(GetParam().args, o, &error));
  EXPECT_NE(std::string::npos, error.find(GetParam().message)) << error;
  EXPECT_EQ(std::string::npos, error.find('\n')) << error;
}

// Numbers must be used up to their last character: '12x' and '1280x720x3' begin well and are still
// refused. Others sit just outside a range or set, such as level 0 and 13 around 1 to 12. The
// --replay row has two flags that are well formed and are refused as a pair.
INSTANTIATE_TEST_SUITE_P(Cases, BadOptions,
                         testing::Values(BadCase{{"--frames", "0"}, "bad value '0' for --frames"},
                                         BadCase{{"--frames", "12x"}, "bad value '12x' for --frames"},
                                         BadCase{{"--frames", "-3"}, "bad value '-3' for --frames"},
                                         BadCase{{"--seed", "-1"}, "bad value '-1' for --seed"},
                                         BadCase{{"--size", "1280"}, "bad value '1280' for --size"},
                                         BadCase{{"--size", "10x10"}, "bad value '10x10' for --size"},
                                         BadCase{{"--size", "1280x720x3"}, "bad value '1280x720x3' for --size"},
                                         BadCase{{"--content", "/no/such/folder"}, "expected an existing folder"},
                                         BadCase{{"--call", "guiskript.forward"}, "expected OBJECT:TYPE.METHOD"},
                                         BadCase{{"--call", "HUD:guiskript."}, "expected OBJECT:TYPE.METHOD"},
                                         BadCase{{"--samples", "3"}, "bad value '3' for --samples"},
                                         BadCase{{"--render-scale", "0.2"}, "bad value '0.2' for --render-scale"},
                                         BadCase{{"--render-scale", "1.5"}, "bad value '1.5' for --render-scale"},
                                         BadCase{{"--render-scale", "half"}, "bad value 'half' for --render-scale"},
                                         BadCase{{"--scene"}, "--scene needs a value"},
                                         BadCase{{"--level", "0"}, "bad value '0' for --level"},
                                         BadCase{{"--level", "13"}, "bad value '13' for --level"},
                                         BadCase{{"--level", "one"}, "bad value 'one' for --level"},
                                         BadCase{{"--fullscreen", "1"}, "unknown option '--fullscreen'"},
                                         BadCase{{"sandbox"}, "unexpected argument 'sandbox'"},
                                         BadCase{{"--replay", "play.json", "--level", "2"},
                                                 "--replay plays its scenario as written"}),
                         [](const testing::TestParamInfo<BadCase>& info) {
                           // The arguments, as far as a test name can spell them.
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so other characters become underscores. The first case,
                           // "--frames" with "0", gives "__frames0" and then "__frames0_0" once
                           // its index is added.
                           for (const char* arg : info.param.args)
                             for (const char* c = arg; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           // The index keeps names unique even where different arguments spell the
                           // same after the replacement.
                           return name + "_" + std::to_string(info.index);
                         });

// Goes from engine names to scancodes: a key name that no scancode yields could not be pressed on
// a keyboard. Adding a name to Input without extending EngineKey fails here.
TEST(KeyMap, EveryEngineKeyCanBeTyped) {
  for (const std::string& name : Input::KeyNames()) {
    // Mouse buttons have no scancode; they come from EngineMouseButton, tested below.
    if (name.rfind("Mouse", 0) == 0) continue;
    bool found = false;
    for (int code = 0; code < SDL_NUM_SCANCODES && !found; ++code)
      found = EngineKey(static_cast<SDL_Scancode>(code)) == name;
    EXPECT_TRUE(found) << name;
  }
}

// The opposite direction: a name that EngineKey or the controller table gives must have a code in
// Input, where -1 stands for an unknown name.
TEST(KeyMap, NamesOnlyKeysTheEngineKnows) {
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    std::string name = EngineKey(static_cast<SDL_Scancode>(code));
    // An empty name marks a scancode that the engine has no key for, which is allowed.
    if (!name.empty()) {
      EXPECT_NE(-1, Input::KeyCode(name)) << name;
    }
  }
  for (const ControllerBinding& b : controllerButtons) {
    // A binding may have a null key; it is skipped before the pointer is turned into a name.
    if (b.key) {
      EXPECT_NE(-1, Input::KeyCode(b.key)) << b.key;
    }
  }
}

// The engine counts left, right, middle, while SDL numbers the middle button before the right one,
// so subtracting one from SDL's number would swap Mouse1 and Mouse2. Further buttons give an empty
// name.
TEST(KeyMap, MouseButtons) {
  EXPECT_EQ("Mouse0", EngineMouseButton(SDL_BUTTON_LEFT));
  EXPECT_EQ("Mouse1", EngineMouseButton(SDL_BUTTON_RIGHT));
  EXPECT_EQ("Mouse2", EngineMouseButton(SDL_BUTTON_MIDDLE));
  EXPECT_EQ("", EngineMouseButton(SDL_BUTTON_X1));
}

}  // namespace
}  // namespace sg::app
