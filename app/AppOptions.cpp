/*
 * Turns the command line into an AppOptions and holds the help text. ParseOptions walks the
 * arguments once from left to right, hands each value to a small parser or a check beside its
 * flag, and stops at the first bad one with a message. Values go straight into the caller's
 * struct, so a failed parse can leave it half filled and it should be used only after a true
 * result. Options that were not given keep what the struct held before, which is why it should
 * arrive freshly built.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace sg::app {

namespace {

// Accepts the text only if the whole of it is one number that fits T. std::from_chars skips no
// spaces and takes no leading plus, and for an unsigned T it refuses a minus too. On "12x" it
// still writes 12 to out before the end check turns the text down.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// For "1280x720" the x is at 4, so "1280" and "720" are parsed apart. A second x, as in
// "1280x720x2", fails because "720x2" is not wholly a number. Both outputs may be overwritten even
// when the result is false, since the range test comes last.
bool ParseSize(std::string_view text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width >= 64 &&
         height >= 64 && width <= 16384 && height <= 16384;
}

// "Object:Type.Method" with every part non-empty.
bool IsCall(std::string_view text) {
  // The first colon and the last dot are the separators. In "HUD:guiskript.forward" they are at 3
  // and 13 of 21 characters, so 13 > 4 and 14 < 21 hold and all three parts have text. The npos
  // tests must stay in front, because adding 1 to npos wraps to 0.
  size_t colon = text.find(':');
  size_t dot = text.rfind('.');
  return colon != std::string_view::npos && dot != std::string_view::npos && colon > 0 && dot > colon + 1 &&
         dot + 1 < text.size();
}

}  // namespace

// One string literal, so the pointer stays valid for good. The limits and defaults quoted in it
// are typed by hand: a change to a check in ParseOptions or to a default in AppOptions has to be
// repeated here.
const char* Usage() {
  return "usage: stargrip [options]\n"
         "  --scene NAME        scene to start in (default: the first scene of content/build.json that loads)\n"
         "  --level N           level 1 to 12 to play in the game scene, kept as the menu keeps it\n"
         "  --frames N          quit after N frames, each 1/60 s of game time\n"
         "  --screenshot FILE   save the last frame as a PNG\n"
         "  --record FILE       write the play as a simulator scenario (frames of 1/60 s)\n"
         "  --replay FILE       play a simulator scenario in the window: its scene, seed, store, events\n"
         "                      and frames\n"
         "  --seed N            seed of the world's random numbers\n"
         "  --size WxH          window size in pixels (default 1280x720)\n"
         "  --content DIR       content folder (holds build.json)\n"
         "  --data-dir DIR      folder of the player's store\n"
         "  --call OBJ:TYPE.M   call method M of component TYPE on object OBJ before the first frame\n"
         "                      (e.g. --call HUD:guiskript.forward holds the forward pad)\n"
         "  --render-scale S    draw the 3D view at S (0.25 to 1) of the screen's pixels each way;\n"
         "                      the HUD stays at full resolution\n"
         "  --house-ad SECONDS  show the ad service's house ad at start, its countdown this long\n"
         "  --samples N         samples per pixel against jagged edges: 1, 2, 4 or 8 (default: 4,\n"
         "                      or 1 where the drawing is done in software)\n"
         "  --profile           with --frames: each pass's share of the frame time (waits for the GPU)\n"
         "keys: F3 debug overlay, F11 fullscreen\n";
}

bool ParseOptions(int argc, const char* const* argv, AppOptions& out, std::string* error) {
  // Returns false so that callers can write "return fail(...)"; a null error just drops the
  // message.
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    // The flags without a value must be handled before the value is fetched below, or they would
    // swallow the next argument. Help does not end the loop, so a bad flag after it still makes
    // the parse fail.
    if (flag == "--help" || flag == "-h") {
      out.help = true;
      continue;
    }
    if (flag == "--profile") {
      out.profile = true;
      continue;
    }
    if (flag.substr(0, 2) != "--") return fail("unexpected argument '" + std::string(flag) + "' (see --help)");
    if (i + 1 >= argc) return fail(std::string(flag) + " needs a value (see --help)");
    // Takes the next argument whatever it looks like and moves i past it, so "--frames -5" reaches
    // the range check of --frames instead of being read as a flag.
    std::string_view value = argv[++i];
    auto bad = [&](const char* expected) {
      return fail("bad value '" + std::string(value) + "' for " + std::string(flag) + ": expected " + expected);
    };
    if (flag == "--scene") {
      if (value.empty()) return bad("a scene name");
      out.scene = value;
    } else if (flag == "--level") {
      // Parsed into a plain int first, because out.level is an optional and must stay unset unless
      // the level is good.
      int level = 0;
      if (!ParseNumber(value, level) || level < 1 || level > 12) return bad("a level from 1 to 12");
      out.level = level;
    } else if (flag == "--frames") {
      // 0 is refused because it is the value that means no limit; the replay check below also
      // relies on it to tell whether the flag was given.
      if (!ParseNumber(value, out.frames) || out.frames < 1) return bad("a whole number of at least 1");
    } else if (flag == "--screenshot") {
      if (value.empty()) return bad("a file name");
      out.screenshot = value;
    } else if (flag == "--record") {
      if (value.empty()) return bad("a file name");
      out.record = value;
    } else if (flag == "--replay") {
      if (value.empty()) return bad("a scenario file");
      out.replay = value;
    } else if (flag == "--seed") {
      uint64_t seed = 0;
      if (!ParseNumber(value, seed)) return bad("a whole number of 0 or more");
      out.seed = seed;
    } else if (flag == "--size") {
      if (!ParseSize(value, out.width, out.height)) return bad("WIDTHxHEIGHT, each 64 to 16384, like 1280x720");
    } else if (flag == "--content") {
      if (!std::filesystem::is_directory(value)) return bad("an existing folder");
      out.contentDir = value;
    } else if (flag == "--data-dir") {
      if (value.empty()) return bad("a folder");
      out.dataDir = value;
    } else if (flag == "--render-scale") {
      // strtof: libc++ 14 (the web build's) has no from_chars for floating point.
      std::string text(value);
      char* end = nullptr;
      float scale = std::strtof(text.c_str(), &end);
      // The empty test is needed because strtof stops at once on "", where *end is already the
      // terminator. The range is written as a negated "inside" test so that "nan", which compares
      // false with everything, is refused as well.
      if (text.empty() || *end || !(scale >= 0.25f && scale <= 1)) return bad("a number from 0.25 to 1");
      out.renderScale = scale;
    } else if (flag == "--house-ad") {
      if (!ParseNumber(value, out.houseAd) || out.houseAd < 1) return bad("a whole number of seconds, at least 1");
    } else if (flag == "--samples") {
      if (!ParseNumber(value, out.samples) ||
          (out.samples != 1 && out.samples != 2 && out.samples != 4 && out.samples != 8))
        return bad("1, 2, 4 or 8");
    } else if (flag == "--call") {
      if (!IsCall(value)) return bad("OBJECT:TYPE.METHOD, like HUD:guiskript.forward");
      out.calls.emplace_back(value);
    } else {
      return fail("unknown option '" + std::string(flag) + "' (see --help)");
    }
  }
  // A replay brings its own scene, seed, store and length; a second say in them would break it.
  if (!out.replay.empty() &&
      (!out.scene.empty() || out.level || out.frames || out.seed || !out.record.empty() || !out.calls.empty()))
    return fail("--replay plays its scenario as written: drop --scene, --level, --frames, --seed, --record and --call");
  return true;
}

}  // namespace sg::app
