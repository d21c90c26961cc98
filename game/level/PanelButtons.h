#pragma once
// The buttons of the death and level-complete panels: play the level again, or the next one.
#include "platform/core/Component.h"

namespace sg {

class PanelButtons : public Behaviour {
 public:
  void Retry();  // loads the game scene again with the same level
  void Next();   // stores the next level (the menu after the last) and loads the game scene again
};

}  // namespace sg
