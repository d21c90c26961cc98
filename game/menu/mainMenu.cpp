/*
 * Runs the main menu: it fills in missing store entries, switches button groups and windows,
 * starts levels and opens outside pages. Button handlers do little themselves and pass on to
 * shared helpers such as ChooseLevel, OpenStorePage and Open. The store links the menu to the game
 * scene, which reads the level and the music volume from it. The on/off status in the options
 * window is never held in a field; it is read from the store each time, and a repeating check
 * keeps the windows in step with it.
 */
#include "game/menu/mainMenu.h"

#include "game/hud/LoadingIndicator.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"
#include "platform/services/UriOpener.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISlider.h"

namespace sg {
namespace {

constexpr int levelCount = 12;
// Passed as text, so it is the scene's name and not a build index.
constexpr char gameScene[] = "1";
constexpr float levelLoadDelay = 0.5f;
constexpr float connectDelay = 0.5f;
constexpr float connectSecondDelay = 1.5f;
constexpr float statusFirstCheck = 1.0f;
constexpr float statusCheckEvery = 0.5f;
constexpr char storePage[] = "market://details?id=";
constexpr char publisherPage[] = "market://search?q=pub:";
constexpr char sharingOnText[] = "Luminati: [00FF00]ON[-]";
constexpr char sharingOffText[] = "Luminati: [FF0000]OFF[-]";
constexpr char sharingMessage[] = "start";

// Options window slots.
constexpr size_t optionsWindow = 0;
constexpr size_t sharingOffSlot = 1;
constexpr size_t sharingOnSlot = 2;
constexpr size_t statusSlot = 3;
// Button groups.
constexpr size_t mainGroup = 0;
constexpr size_t otherGamesGroup = 1;

void SetActive(SceneObject* o, bool active) {
  if (o) o->SetActive(active);
}

void SetAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const auto& o : objects) SetActive(o.Get(), active);
}

// A slot past the end and an empty reference both give null, which SetActive ignores, so short
// lists need no checks by the callers.
SceneObject* At(const std::vector<Ref<SceneObject>>& objects, size_t slot) {
  return slot < objects.size() ? objects[slot].Get() : nullptr;
}

}  // namespace

void mainMenu::Start() {
  World& world = GetWorld();
  KeyValueStore& store = world.Store();
  // A level left from its pause menu still has a scale of 0, as guiskript::toMainMenu does not
  // reset it.
  world.time.SetTimeScale(1);
  world.System<Device>().SetNeverSleep(true);
  // The presence of this key marks a store that has been set up. Only when it is missing are the
  // best stars of levels 1 to 12 zeroed and level 1 chosen, so later starts keep the player's
  // progress.
  if (!store.HasKey(keys::ad)) {
    store.SetInt(keys::ad, 0);
    for (int level = 1; level <= levelCount; ++level) store.SetInt(keys::BestStars(level), 0);
    store.SetInt(keys::level, 1);
  }
  // Has its own mark, so a store that already holds the first group still gets these entries.
  // guiskript::Start adds one to remindValue each time it runs.
  if (!store.HasKey(keys::showToast)) {
    store.SetInt(keys::showToast, 0);
    store.SetInt(keys::remindValue, 0);
  }
  if (!store.HasKey(keys::music)) store.SetFloat(keys::music, 1.0f);
  Invoke("googleConnect", connectDelay);
  float volume = store.GetFloatIn(keys::music, 0, 1, 1);
  // Set without notifying, so that filling in the slider does not count as a change by the player.
  if (slider) slider->SetValueWithoutNotify(volume);
  music = GetComponent<AudioSource>();
  if (music) music->volume = volume;
  // Polled because this class never writes the flag itself: the first check comes after 1 s, then
  // one every 0.5 s.
  InvokeRepeating("LumChecking", statusFirstCheck, statusCheckEvery);
  if (!Device::CanQuit(world))  // the menu's quit would only end the game on a page that stays
    for (const auto& group : tlacitka)
      if (group)
        for (UIButton* button : group->GetComponentsInChildren<UIButton>(true))
          if (button->onRelease == "exitgame" || button->onPress == "exitgame") button->Owner().SetActive(false);
}

// Swaps the main buttons for the level buttons; back does the reverse. Both lists are switched
// together so that only one set shows.
void mainMenu::play() {
  SetAll(levely, true);
  SetAll(tlacitka, false);
}

void mainMenu::back() {
  SetAll(levely, false);
  SetAll(tlacitka, true);
}

// Leaves the other-games group for the main one, undoing games. These groups are separate from the
// lists that play and back switch.
void mainMenu::back2() {
  SetActive(At(SkupinaTalcitek, mainGroup), true);
  SetActive(At(SkupinaTalcitek, otherGamesGroup), false);
}

void mainMenu::games() {
  SetActive(At(SkupinaTalcitek, otherGamesGroup), true);
  SetActive(At(SkupinaTalcitek, mainGroup), false);
}

// The handlers take no argument, so each fixes its level number here. Numbers start at 1, as
// levelmanager::Start expects.
void mainMenu::a1() { ChooseLevel(1); }
void mainMenu::a2() { ChooseLevel(2); }
void mainMenu::a3() { ChooseLevel(3); }
void mainMenu::a4() { ChooseLevel(4); }
void mainMenu::a5() { ChooseLevel(5); }
void mainMenu::a6() { ChooseLevel(6); }
void mainMenu::a7() { ChooseLevel(7); }
void mainMenu::a8() { ChooseLevel(8); }
void mainMenu::a9() { ChooseLevel(9); }
void mainMenu::a10() { ChooseLevel(10); }
void mainMenu::a11() { ChooseLevel(11); }
void mainMenu::a12() { ChooseLevel(12); }

// The level has to be stored before the scene loads, because levelmanager::Start reads it from
// there. The sign goes up at once and stays through the half second before hra loads the scene.
void mainMenu::ChooseLevel(int level) {
  GetWorld().Store().SetInt(keys::level, level);
  LoadingIndicator::Show(GetWorld());
  Invoke("hra", levelLoadDelay);
}

void mainMenu::hra() { GetWorld().LoadScene(gameScene); }

// Stores the volume for the levels, where guiskript::Start reads the same key, and applies it to
// the menu's own music at once.
void mainMenu::zvuk() {
  if (!slider) return;
  float volume = slider->GetValue();
  GetWorld().Store().SetFloat(keys::music, volume);
  if (music) music->volume = volume;
}

// One handler for several buttons, told apart by `name`. The status is refreshed first, so the
// window opens with current values; an unknown name does nothing more than that.
void mainMenu::Options(const std::string& name) {
  RefreshStatus();
  if (name == "EnableOptions") {
    SetActive(Window(optionsWindow), true);
    SetActive(At(SkupinaTalcitek, mainGroup), false);
  } else if (name == "Back") {
    SetActive(Window(optionsWindow), false);
    SetActive(At(SkupinaTalcitek, mainGroup), true);
  } else if (name == "LuminatiWindow_Yes" || name == "enable") {
    // Only sends the request to the components on this object. The display does not change here;
    // it follows once the stored flag changes and LumChecking notices.
    Owner().SendMessage(sharingMessage, true);
  } else if (name == "EnableAdsWindow_Yes" || name == "disable") {
    Owner().SendMessage(sharingMessage, false);
  }
}

// Returns early while the right window is already active, so the label is rewritten only on a
// change. When the flag turns on, slot 2 is still hidden, so RefreshStatus shows it and hides slot
// 1. If the slot is empty, every check refreshes.
void mainMenu::LumChecking() {
  bool on = GetWorld().Store().GetInt(keys::lum) != 0;
  SceneObject* shown = Window(on ? sharingOnSlot : sharingOffSlot);
  if (shown && shown->ActiveSelf()) return;
  RefreshStatus();
}

// Both windows are set from a single reading of the flag, so they cannot show the same state.
void mainMenu::RefreshStatus() {
  bool on = GetWorld().Store().GetInt(keys::lum) != 0;
  SetActive(Window(sharingOffSlot), !on);
  SetActive(Window(sharingOnSlot), on);
  if (SceneObject* status = Window(statusSlot))
    if (auto* label = status->GetComponent<UILabel>()) label->text = on ? sharingOnText : sharingOffText;
}

SceneObject* mainMenu::Window(size_t slot) const { return At(OptionsWindows, slot); }

void mainMenu::b1() { OpenStorePage(0); }
void mainMenu::b2() { OpenStorePage(1); }
void mainMenu::b3() { OpenStorePage(2); }
void mainMenu::b4() { OpenStorePage(3); }
void mainMenu::b5() { OpenStorePage(4); }
void mainMenu::b6() { OpenStorePage(5); }

// `game` counts from 0 while the log counts from 1, so b3 passes 2 and a missing entry is reported
// as game 3.
void mainMenu::OpenStorePage(size_t game) {
  const std::vector<std::string>& pages = amazon ? amazonPages : storeIds;
  if (game >= pages.size()) {
    GetWorld().log.Warning("mainMenu on \"{}\": no {} for game {}", Owner().Path(),
                           amazon ? "amazonPages entry" : "storeIds entry", game + 1);
    return;
  }
  // The entries of amazonPages are opened as they stand; those of storeIds are only ids and need
  // the prefix.
  Open(amazon ? pages[game] : storePage + pages[game], "store page");
}

void mainMenu::moregames() { Open(amazon ? amazonSearchPage : publisherPage + publisher, "publisher page"); }
void mainMenu::facebook() { Open(facebookPage, "facebookPage"); }
void mainMenu::youtube() { Open(youtubeChannel, "youtubeChannel"); }

// An empty address opens nothing and is logged, with `what` telling which setting to fill in.
void mainMenu::Open(const std::string& uri, const char* what) {
  if (uri.empty()) {
    GetWorld().log.Warning("mainMenu on \"{}\": no {} set", Owner().Path(), what);
    return;
  }
  UriOpener::OpenURL(GetWorld(), uri);
}

// These three do nothing when called, but stay registered below so that buttons naming them still
// find a method.
void mainMenu::rate() {}
void mainMenu::google() {}
void mainMenu::leaderboards() {}

void mainMenu::exitgame() { GetWorld().Quit(); }

// Runs 0.5 s after Start and calls the second step 1.5 s later, 2 s in all.
void mainMenu::googleConnect() { Invoke("googleConnect2", connectSecondDelay); }

// The reminder these once led to ("remindValue" of 6 or more, then "showToast") shows nothing,
// so there is nothing to read.
void mainMenu::googleConnect2() {}

// Names used as text elsewhere must match these: "hra", "LumChecking", "googleConnect" and
// "googleConnect2" are invoked by name, and Start compares button handlers with "exitgame" to hide
// the quit button.
SG_COMPONENT(mainMenu, Behaviour) {
  t.Field("levely", &mainMenu::levely);
  t.Field("tlacitka", &mainMenu::tlacitka);
  t.Field("amazon", &mainMenu::amazon);
  t.Field("slider", &mainMenu::slider);
  t.Field("SkupinaTalcitek", &mainMenu::SkupinaTalcitek);
  t.Field("OptionsWindows", &mainMenu::OptionsWindows);
  t.Field("storeIds", &mainMenu::storeIds);
  t.Field("amazonPages", &mainMenu::amazonPages);
  t.Field("publisher", &mainMenu::publisher);
  t.Field("amazonSearchPage", &mainMenu::amazonSearchPage);
  t.Field("facebookPage", &mainMenu::facebookPage);
  t.Field("youtubeChannel", &mainMenu::youtubeChannel);
  t.Method("play", &mainMenu::play);
  t.Method("back", &mainMenu::back);
  t.Method("back2", &mainMenu::back2);
  t.Method("games", &mainMenu::games);
  t.Method("a1", &mainMenu::a1);
  t.Method("a2", &mainMenu::a2);
  t.Method("a3", &mainMenu::a3);
  t.Method("a4", &mainMenu::a4);
  t.Method("a5", &mainMenu::a5);
  t.Method("a6", &mainMenu::a6);
  t.Method("a7", &mainMenu::a7);
  t.Method("a8", &mainMenu::a8);
  t.Method("a9", &mainMenu::a9);
  t.Method("a10", &mainMenu::a10);
  t.Method("a11", &mainMenu::a11);
  t.Method("a12", &mainMenu::a12);
  t.Method("hra", &mainMenu::hra);
  t.Method("zvuk", &mainMenu::zvuk);
  t.Method("Options", &mainMenu::Options);
  t.Method("b1", &mainMenu::b1);
  t.Method("b2", &mainMenu::b2);
  t.Method("b3", &mainMenu::b3);
  t.Method("b4", &mainMenu::b4);
  t.Method("b5", &mainMenu::b5);
  t.Method("b6", &mainMenu::b6);
  t.Method("moregames", &mainMenu::moregames);
  t.Method("facebook", &mainMenu::facebook);
  t.Method("youtube", &mainMenu::youtube);
  t.Method("rate", &mainMenu::rate);
  t.Method("google", &mainMenu::google);
  t.Method("leaderboards", &mainMenu::leaderboards);
  t.Method("exitgame", &mainMenu::exitgame);
  t.Method("googleConnect", &mainMenu::googleConnect);
  t.Method("googleConnect2", &mainMenu::googleConnect2);
  t.Method("LumChecking", &mainMenu::LumChecking);
}

}  // namespace sg
