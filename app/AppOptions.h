#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sg::app {

// What the command line asks of the desktop program.
struct AppOptions {
  std::string scene;                 // empty: the first scene of the build that loads
  std::optional<int> level;          // written under "level" before the scene loads, as the menu does
  int frames = 0;                    // 0: until the player quits; else quit after N frames of 1/60 s
  std::filesystem::path screenshot;  // PNG of the last frame drawn
  std::filesystem::path record;      // a scenario of the play, for the simulator to replay
  std::filesystem::path replay;      // a simulator scenario played in the window, as the simulator plays it
  std::optional<uint64_t> seed;      // unset: a fixed seed for automated runs, the clock otherwise
  int width = 1280;
  int height = 720;
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;   // empty: the player's default data folder
  std::vector<std::string> calls;  // "Object:Type.Method", called once before the first frame
  // The 3D view's share of the screen's pixels in each direction. Unset: the player's setting
  // (stored under App::renderScaleKey), else the host's default (the page caps dense screens).
  std::optional<float> renderScale;
  float defaultRenderScale = 1;
  int houseAd = 0;       // seconds: show the ad service's house ad with this countdown at start
  int samples = 0;       // per pixel, against jagged edges; 0: 4, or 1 on a software renderer
  bool profile = false;  // with --frames: say where each frame's time went
  bool help = false;
};

// Reads argv; on a bad flag or value returns false with a one-line message naming it.
bool ParseOptions(int argc, const char* const* argv, AppOptions& out, std::string* error);
const char* Usage();

}  // namespace sg::app
