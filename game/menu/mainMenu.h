#pragma once
// The main menu: writes the first-start values, plays the menu music at the stored volume,
// switches between the main buttons, the level select and the options window, starts the chosen
// level, drives the bandwidth-sharing opt-in and opens store and social pages.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sg {

class AudioSource;
class SceneObject;
class UISlider;

class mainMenu : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> levely;           // "levels": the level-select buttons
  std::vector<Ref<SceneObject>> tlacitka;         // "buttons": the main menu's
  bool amazon = false;                            // the other store's build: its web pages, not "market://"
  Ref<UISlider> slider;                           // music volume
  std::vector<Ref<SceneObject>> SkupinaTalcitek;  // "button groups": 0 the main group, 1 the other games
  // Options window: 0 the window, 1 shown while sharing is off, 2 while it is on, 3 the status label.
  std::vector<Ref<SceneObject>> OptionsWindows;
  // Pages, set in the scene: the maker's other games by store id and on the other store's web
  // pages (six each, for b1 to b6), the publisher, the other store's search for the brand, social.
  std::vector<std::string> storeIds;
  std::vector<std::string> amazonPages;
  std::string publisher;
  std::string amazonSearchPage;
  std::string facebookPage;
  std::string youtubeChannel;

  // Runs before the menu's first frame; the widgets and the music source exist.
  void Start() override;

  void play();
  void back();
  void back2();
  void games();  // opens the group of the maker's other games, which back2 closes
  void a1();
  void a2();
  void a3();
  void a4();
  void a5();
  void a6();
  void a7();
  void a8();
  void a9();
  void a10();
  void a11();
  void a12();
  void hra();   // "game": loads the level scene
  void zvuk();  // "sound": the slider moved
  void Options(const std::string& name);
  void b1();
  void b2();
  void b3();
  void b4();
  void b5();
  void b6();
  void moregames();
  void facebook();
  void youtube();
  void rate();
  void google();
  void leaderboards();
  void exitgame();
  void googleConnect();
  void googleConnect2();
  void LumChecking();

 private:
  void ChooseLevel(int level);
  void OpenStorePage(size_t game);
  void Open(const std::string& uri, const char* what);
  void RefreshStatus();
  SceneObject* Window(size_t slot) const;

  Ref<AudioSource> music;
};

}  // namespace sg
