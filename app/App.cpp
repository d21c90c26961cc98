/*
 * Runs the game in a window: Run starts everything up, repeats Frame until something ends it, then
 * writes the recording, screenshot and timing report that the options ask for. Start is a chain of
 * steps whose order matters, and a non-zero code from one of them ends the run at once. Each frame
 * takes in events, advances the world by one step, draws it and swaps the window. Limited,
 * recorded and replayed runs use fixed time steps instead of measured ones, so that they can be
 * repeated.
 */
#include "app/App.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>

#include "app/Gui.h"
#include "app/HudDrawer.h"
#include "app/InputBridge.h"
#include "app/Reflect.h"
#include "app/ScaledView.h"
#include "app/SceneDrawer.h"
#include "app/Screenshot.h"
#include "app/SoundOutput.h"
#include "app/Window.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/services/Advertisement.h"
#include "platform/services/Device.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/UriOpener.h"
#include "platform/store/DataFolder.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"

namespace sg::app {

namespace {

void Say(const std::string& line) { std::fprintf(stderr, "stargrip: %s\n", line.c_str()); }

}  // namespace

App::App(AppOptions o) : options(std::move(o)) {}

App::~App() {
  // Components may still reach the sound output while they are torn down: the world goes first.
  world.reset();
  // The input bridge and the gui were built on the window, so they go before it, and SDL_Quit
  // comes last, after everything that uses SDL.
  view.reset();
  sound.reset();
  input.reset();
  drawer.reset();
  gui.reset();
  window.reset();
  SDL_Quit();
}

// Returns 0, or the code of the start step that failed; a recording or screenshot that cannot be
// saved gives 1.
int App::Run() {
  if (int code = Start()) return code;
  Loop();
  const std::string passes = profile.Report();  // before the screenshot's extra drawing
  if (recorder) {
    std::string error;
    if (!recorder->Save(options.record, &error)) {
      Say(error);
      return 1;
    }
  }
  if (!options.screenshot.empty()) {
    // The last frame is on screen already; drawing the same world again gives the same picture.
    DrawFrame();
    std::string error;
    if (!SaveScreenshot(options.screenshot, world->input.ScreenWidth(), world->input.ScreenHeight(), &error)) {
      Say(error);
      return 1;
    }
  }
  if (options.frames > 0 && framesRun > 0) {
    double mean = std::accumulate(frameTimes.begin(), frameTimes.end(), 0.0) / framesRun;
    // The index stays below the size for any non-empty list: 200 frames give index 190.
    // nth_element then puts there the value a full sort would, without sorting the rest.
    auto p95 = frameTimes.begin() + (frameTimes.size() * 95) / 100;
    std::nth_element(frameTimes.begin(), p95, frameTimes.end());
    Say(fmt::format("{} frames at {}x{}: mean frame time {:.2f} ms ({:.0f} fps), 95th percentile {:.2f} ms", framesRun,
                    world->input.ScreenWidth(), world->input.ScreenHeight(), mean * 1000, 1 / mean, *p95 * 1000.0));
    if (profile.Enabled()) Say(passes);
  }
  return 0;
}

// The data folder is locked before the world is created, because the lock decides whether the
// world gets a store path. Start values go in before the scene loads, so its components find them
// there, and recording begins after the load because it needs the scene's name. The clock is read
// last, which keeps loading time out of the first frame time.
int App::Start() {
  std::string error;
  WorldOptions wo = WorldPlaces();
  if (int code = ReadReplay(&error)) return code;
  if (int code = LockDataFolder(wo, &error)) return code;
  CreateWorld(wo);
  std::vector<std::string> scenes;
  if (int code = ListScenes(wo.contentRoot, &scenes, &error)) return code;
  if (int code = OpenWindow(&error)) return code;
  ConnectDevices(&error);
  ApplyStartValues();
  if (int code = LoadStartScene(scenes, &error)) return code;
  InitializeHouseAd();
  StartRecording(wo.seed);
  if (int code = MakeStartCalls(&error)) return code;
  lastTick = SDL_GetPerformanceCounter();
  return 0;
}

WorldOptions App::WorldPlaces() {
  WorldOptions wo;
  wo.contentRoot = options.contentDir.empty() ? std::filesystem::path(SG_SOURCE_DIR) / "content" : options.contentDir;
  wo.storePath = options.dataDir.empty() ? DefaultStorePath() : StorePathIn(options.dataDir);
  // Kept apart from the options because LockDataFolder may clear storePath, while SaveCaptures
  // still needs the folder.
  dataFolder = wo.storePath.parent_path();
  return wo;
}

int App::ReadReplay(std::string* error) {
  if (options.replay.empty()) return 0;
  replay = std::make_unique<sim::Scenario>();
  if (!sim::Scenario::Read(options.replay, *replay, error)) {
    Say(*error);
    return 2;
  }
  // The replay's seed and length replace those given in the options. This has to happen before
  // CreateWorld chooses the seed.
  options.seed = replay->seed;
  options.frames = replay->frames;
  return 0;
}

// There are two outcomes short of success. No lock object at all stops the start with code 1; a
// lock that exists but is not held lets the game run with the store path cleared, and CreateWorld
// then logs the problem and puts it on screen.
int App::LockDataFolder(WorldOptions& wo, std::string* error) {
  instanceLock = InstanceLock::Acquire(dataFolder, error);
  if (!instanceLock) {
    Say(*error);
    return 1;
  }
  if (!instanceLock->Held()) wo.storePath.clear();
  return 0;
}

// An explicit seed wins, then 1 for a run with a frame limit, then the clock: 300 frames without a
// seed run with 1. The choice is written back into `wo`, since Start hands the same seed to the
// recorder.
void App::CreateWorld(WorldOptions& wo) {
  // Automated runs repeat themselves; a player's runs differ.
  wo.seed = options.seed         ? *options.seed
            : options.frames > 0 ? 1
                                 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // A recording replays with the seed written in it, so keep it to a size JSON numbers carry.
  if (!options.record.empty() && !options.seed) wo.seed %= uint64_t{1} << 53;
  wo.echoLog = true;
  world = std::make_unique<World>(wo);
  if (options.profile) profile.Enable();
  if (!instanceLock->Held()) world->log.Error("{}", instanceLock->Problem());
  storeNotice.text = instanceLock->Held() ? world->Store().Notice() : instanceLock->Problem();
}

int App::ListScenes(const std::filesystem::path& content, std::vector<std::string>* scenes, std::string* error) {
  *scenes = world->BuildScenes(error);
  // The list may be empty with or without an error text, so a message is made up when there is
  // none.
  if (scenes->empty()) {
    Say(error->empty() ? content.string() + "/build.json lists no scenes" : *error);
    return 2;
  }
  if (!options.scene.empty() && std::find(scenes->begin(), scenes->end(), options.scene) == scenes->end()) {
    Say(fmt::format("unknown scene '{}': {}/build.json lists {}", options.scene, content.string(),
                    fmt::join(*scenes, ", ")));
    return 2;
  }
  return 0;
}

int App::OpenWindow(std::string* error) {
  // Zero samples means no choice was made: 4 are asked for, and if a software renderer turns up
  // the window is closed and opened again with 1.
  window = Window::Open("Stargrip", options.width, options.height, options.samples ? options.samples : 4, error);
  // A software renderer pays for every sample in full: there the frame rate matters more.
  if (!options.samples && window && window->Samples() > 1 && window->SoftwareRenderer())
    window = (window.reset(), Window::Open("Stargrip", options.width, options.height, 1, error));
  if (!window) {
    Say(*error);
    return 1;
  }
  window->SetVsync(options.frames == 0);  // automated runs go as fast as they can
  std::string warning;
  gui = Gui::Create(*window, &warning);
  // A gui warning is only logged and startup goes on, whereas a failed drawer or view ends it
  // below.
  if (!warning.empty()) world->log.Warning("{}", warning);
  drawer = std::make_unique<SceneDrawer>();
  view = std::make_unique<ScaledView>();
  const int cascade = window->SoftwareRenderer() ? SceneDrawer::fullCascade / 2 : SceneDrawer::fullCascade;
  if (!drawer->Init(cascade, error) || !view->Init(error)) {
    Say(*error);
    return 1;
  }
  return 0;
}

void App::ConnectDevices(std::string* error) {
  input = std::make_unique<InputBridge>(*world, window->Handle());
  input->BeginFrame();  // the screen size, before the scene's components wake
  sound = SoundOutput::Open(AudioSystem::sampleRate, error);
  if (sound)
    world->System<AudioSystem>().SetOutput([this](const float* stereo, int frames) { sound->Queue(stereo, frames); });
  else
    world->log.Info("no sound device ({}); playing silent", *error);
  // Names are only collected while the world steps; SaveCaptures writes the pictures once the
  // frame has been drawn.
  world->System<ScreenCapture>().SetHandler([this](const std::string& name) { captures.push_back(name); });
  KeyValueStore& store = world->Store();
  // The option comes first, then the player's stored scale, then the default. The result is
  // clamped whatever its source, so an option of 1.5 becomes 1.
  renderScale = std::clamp(options.renderScale ? *options.renderScale
                           : store.HasKey(renderScaleKey)
                               ? store.GetFloatIn(renderScaleKey, minRenderScale, 1, options.defaultRenderScale)
                               : options.defaultRenderScale,
                           minRenderScale, 1.0f);
  world->System<UriOpener>().SetHandler([this](const std::string& page) { links.Open(page); });
  world->System<Advertisement>().interactive = true;  // the house ad waits for the player
}

// Must run before LoadStartScene, which reads the scene name set here. The replay's stored values
// are written after options.level, so they win where both set the same key. A value that cannot be
// stored is logged and does not stop the start.
void App::ApplyStartValues() {
  if (options.level) world->Store().SetInt(keys::level, *options.level);
  if (!replay) return;
  world->time.SetFixedDeltaTime(replay->fixedDt);
  for (const sim::StoredValue& v : replay->store)
    if (!(v.isFloat ? world->Store().SetFloat(v.key, v.number) : world->Store().SetInt(v.key, v.integer)))
      world->log.Error("{}: /store/{}: {}", options.replay.string(), v.key, world->Store().LastError());
  replay->ads.ApplyTo(world->System<Advertisement>());
  options.scene = replay->scene;
}

int App::LoadStartScene(const std::vector<std::string>& scenes, std::string* error) {
  // A named scene is the only candidate; without one the listed scenes are tried in order until
  // one loads.
  if (!LoadFirstScene(options.scene.empty() ? scenes : std::vector<std::string>{options.scene}, error)) {
    Say(*error);
    return 1;
  }
  if (replay && !replay->Bind(*world, error)) {
    Say(*error);
    return 2;
  }
  return 0;
}

void App::InitializeHouseAd() {
  if (options.houseAd <= 0) return;
  // Started, loaded and shown over the first frames, as the service answers.
  Advertisement& ads = world->System<Advertisement>();
  // Outcomes are set before Initialize so that the service already has them when it starts;
  // HouseAdAtStart carries on from there, frame by frame.
  ads.SetOutcome(Advertisement::ServiceOutcome{.initializeSeconds = 0});
  ads.SetOutcome(Advertisement::PlacementOutcome{.loadSeconds = 0, .showSeconds = static_cast<float>(options.houseAd)});
  ads.Initialize("house", false);
}

void App::StartRecording(uint64_t seed) {
  if (options.record.empty()) return;
  recorder =
      std::make_unique<sim::Recorder>(world->SceneName(), seed, fixedFrameTime, world->Store().GetInt(keys::level));
  // The calls are only noted here, and the level passed above was read before MakeStartCalls runs
  // them, so a replay starts from the state they were made in.
  for (const std::string& call : options.calls) recorder->AddCall(call);
}

int App::MakeStartCalls(std::string* error) {
  // Calls run in the order given and the first that fails ends the start, leaving the later ones
  // unmade.
  for (const std::string& call : options.calls)
    if (!Call(*world, call, error)) {
      Say(*error);
      return 2;
    }
  return 0;
}

// Returns at the first scene that loads. If none does, `error` holds all the reasons joined by
// semicolons, so one bad scene does not hide the others.
bool App::LoadFirstScene(const std::vector<std::string>& candidates, std::string* error) {
  std::vector<std::string> failures;
  for (const std::string& scene : candidates) {
    std::string why;
    if (world->LoadSceneNow(scene, &why)) return true;
    if (candidates.size() > 1) world->log.Info("scene '{}' skipped: {}", scene, why);
    failures.push_back(std::move(why));
  }
  *error = fmt::format("{}", fmt::join(failures, "; "));
  return false;
}

bool App::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return false;
    // Both shortcut presses are kept from the game's input. Repeats are excluded, or holding the
    // key would switch back and forth.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
      overlay.visible = !overlay.visible;
      continue;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
      window->ToggleFullscreen();
      continue;
    }
    input->Handle(e);
  }
  return true;
}

// The world is drawn into the scaled view first; the HUD, overlay and store notice follow after
// View's End, through the gui, so they are not tied to renderScale.
void App::DrawFrame() {
  int w = 0, h = 0;
  window->DrawableSize(w, h);
  int viewWidth = 0, viewHeight = 0;
  GLuint into = view->Begin(w, h, renderScale, viewWidth, viewHeight);
  drawer->Draw(*world, viewWidth, viewHeight, into, profile);
  view->End();
  gui->BeginFrame();
  int points = 1, unused = 0;
  SDL_GetWindowSize(window->Handle(), &points, &unused);
  // Drawable pixels per window point: 2880 pixels across 1440 points give 2. The lower bound of 1
  // keeps a zero width from dividing.
  hud.Draw(*world, gui->TextFont(), static_cast<float>(w) / static_cast<float>(std::max(points, 1)));
  overlay.Draw(*world, stats, gui->OverlayFont());
  storeNotice.Draw(gui->OverlayFont());
  gui->EndFrame();
  profile.Mark("hud");
}

void App::KeepScreenAwake() {
  const Device* device = world->FindSystem<Device>();
  bool never = device && device->NeverSleep();
  // SDL is called only when the wish changes, not on every frame; a world without a Device system
  // counts as not asking.
  if (never == screenKeptAwake) return;
  screenKeptAwake = never;
  if (never)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void App::SaveCaptures() {
  for (const std::string& name : captures) {
    std::string error;
    if (!SaveScreenshot(dataFolder / name, world->input.ScreenWidth(), world->input.ScreenHeight(), &error))
      world->log.Error("{}", error);
  }
  // Cleared after failures too, so a picture that could not be written is logged once and not
  // tried again.
  captures.clear();
}

// The scene may start the service itself (the menu does), with its own timing.
void App::HouseAdAtStart() {
  Advertisement& ads = world->System<Advertisement>();
  // Takes one step per call, so loading and showing fall in different frames. Until the service is
  // initialised nothing happens, and after Shown nothing more does.
  if (houseAd == HouseAd::Waiting && ads.IsInitialized()) {
    ads.Load("house", nullptr);
    houseAd = HouseAd::Loaded;
  } else if (houseAd == HouseAd::Loaded) {
    ads.Show("house", static_cast<AdsShowListener*>(nullptr));
    houseAd = HouseAd::Shown;
  }
}

bool App::Frame() {
  if (!PollEvents()) return false;
  profile.BeginFrame();
  input->BeginFrame();
  if (options.houseAd > 0) HouseAdAtStart();
  // Events must be sorted by frame: the loop stops at the first one not meant for this frame. They
  // are applied after the input's BeginFrame and before Step, so the world sees them in the frame
  // they belong to.
  if (replay)
    for (; nextReplayEvent < replay->events.size() && replay->events[nextReplayEvent].frame == framesRun;
         ++nextReplayEvent)
      sim::Apply(replay->events[nextReplayEvent], *world);
  // Recorded frames take fixed steps, as the simulator replays them.
  world->Step(replay ? replay->frameDt : options.frames > 0 || recorder ? fixedFrameTime : frameTime);
  // Noted under the number this frame still has, since framesRun goes up only at the end; replay
  // compares against the same count. A step that asks to quit is recorded as well.
  if (recorder) recorder->Note(world->input, framesRun);
  if (world->QuitRequested()) return false;
  profile.Mark("step");
  KeepScreenAwake();
  DrawFrame();
  // Comes before Swap, because the back buffer's contents are undefined after it.
  SaveCaptures();
  window->Swap();
  profile.Mark("swap");

  Uint64 now = SDL_GetPerformanceCounter();
  // Ticks over ticks per second: 160000 ticks at 10 MHz make 0.016 seconds. In ordinary play this
  // becomes the length of the next step.
  frameTime =
      static_cast<float>(static_cast<double>(now - lastTick) / static_cast<double>(SDL_GetPerformanceFrequency()));
  lastTick = now;
  stats.Add(frameTime);
  frameTimes.push_back(frameTime);
  ++framesRun;
  // Zero means no limit; otherwise exactly that many frames run unless a quit comes first.
  return options.frames == 0 || framesRun < options.frames;
}

void App::SetHidden(bool hidden) {
  if (sound) sound->Pause(hidden);
  // The time away is no frame time.
  if (!hidden) lastTick = SDL_GetPerformanceCounter();
}

void App::SaveRenderScale(float scale) {
  // Clamped before it is stored, so the saved value is in range too; DrawFrame picks up the new
  // scale on its next call.
  renderScale = std::clamp(scale, minRenderScale, 1.0f);
  world->Store().SetFloat(renderScaleKey, renderScale);
}

// All the work happens in the condition; Frame answers false on a quit event, a quit asked for by
// the world, or the frame limit.
void App::Loop() {
  while (Frame()) {
  }
}

}  // namespace sg::app
