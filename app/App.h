#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DebugOverlay.h"
#include "app/FrameProfile.h"
#include "app/HudDrawer.h"
#include "app/InstanceLock.h"
#include "app/LinkOpener.h"
#include "app/StoreNotice.h"
#include "tools/sim/Recorder.h"
#include "tools/sim/Scenario.h"

namespace sg {
class World;
struct WorldOptions;
}  // namespace sg

namespace sg::app {

class Window;
class Gui;
class SceneDrawer;
class InputBridge;
class SoundOutput;
class ScaledView;

// The desktop program: a world driven frame by frame, drawn into a window, heard through the
// sound device, played with keyboard, mouse, touch or a game controller.
class App {
 public:
  static constexpr float fixedFrameTime = 1.0f / 60.0f;
  static constexpr float minRenderScale = 0.25f;
  static constexpr const char* renderScaleKey = "renderScale";

  explicit App(AppOptions options);
  ~App();
  // The process's exit code: 0, 1 when the game cannot run here, 2 for bad values.
  int Run();

  // Run's pieces for a host that owns the loop (the browser calls one frame per animation frame):
  // Start gives Run's codes, 0 when the game is ready; Frame is false once the game has ended.
  int Start();
  bool Frame();
  // A hidden game stands still and is silent; shown again, it goes on from where it stood.
  void SetHidden(bool hidden);
  World& GameWorld() { return *world; }
  // The 3D view's share of the screen's pixels in each direction, 0.25 to 1 (the HUD keeps all),
  // kept as the player's setting.
  void SaveRenderScale(float scale);
  float RenderScale() const { return renderScale; }
  int FramesRun() const { return framesRun; }

 private:
  // Start's stages, in the order it runs them; those that give a code stop Start on any but 0.
  WorldOptions WorldPlaces();                                // where the content and the store are
  int ReadReplay(std::string* error);                        // --replay: the scenario, its seed and its length
  int LockDataFolder(WorldOptions& wo, std::string* error);  // a second instance plays without a store
  void CreateWorld(WorldOptions& wo);                        // with the run's seed
  int ListScenes(const std::filesystem::path& content, std::vector<std::string>* scenes, std::string* error);
  int OpenWindow(std::string* error);       // the window and what draws into it
  void ConnectDevices(std::string* error);  // input, sound, captures, links, the render scale
  void ApplyStartValues();                  // --level and a replay's store, ads and scene
  int LoadStartScene(const std::vector<std::string>& scenes, std::string* error);
  void InitializeHouseAd();                // --house-ad
  void StartRecording(uint64_t seed);      // --record
  int MakeStartCalls(std::string* error);  // --call
  // Loads the first of these scenes that loads; the others' faults go to the log.
  bool LoadFirstScene(const std::vector<std::string>& candidates, std::string* error);
  void Loop();
  bool PollEvents();  // false once the player closes the window
  void DrawFrame();
  void SaveCaptures();
  void KeepScreenAwake();  // as the game asks
  void HouseAdAtStart();   // --house-ad: loads and shows it once the service is up

  AppOptions options;
  std::filesystem::path dataFolder;
  std::unique_ptr<InstanceLock> instanceLock;  // held for the whole run
  std::unique_ptr<World> world;
  std::unique_ptr<Window> window;
  std::unique_ptr<Gui> gui;
  std::unique_ptr<SceneDrawer> drawer;
  std::unique_ptr<ScaledView> view;
  std::unique_ptr<InputBridge> input;
  std::unique_ptr<SoundOutput> sound;
  std::unique_ptr<sim::Recorder> recorder;  // with --record
  std::unique_ptr<sim::Scenario> replay;    // with --replay
  size_t nextReplayEvent = 0;
  HudDrawer hud;
  LinkOpener links;
  bool screenKeptAwake = false;
  enum class HouseAd { Waiting, Loaded, Shown } houseAd = HouseAd::Waiting;
  DebugOverlay overlay;
  StoreNotice storeNotice;
  FrameStats stats;
  FrameProfile profile;
  std::vector<std::string> captures;  // screen captures the game asked for, saved after the next frame
  std::vector<float> frameTimes;      // of the run, for its closing line
  int framesRun = 0;
  uint64_t lastTick = 0;  // the performance counter at the end of the last frame
  float frameTime = fixedFrameTime;
  float renderScale = 1;
};

}  // namespace sg::app
