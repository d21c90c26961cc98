#pragma once
#include <string>

struct ImFont;

namespace sg::app {

// Tells the player, over the first seconds of the game, that the store was found damaged and
// what became of it, or that progress is not kept this time and why (the log says it too).
class StoreNotice {
 public:
  static constexpr int shownFrames = 600;  // about ten seconds
  std::string text;                        // empty: nothing to tell
  void Draw(ImFont* font);

 private:
  int framesShown = 0;
};

}  // namespace sg::app
