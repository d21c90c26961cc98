// In the browser a web page opens in a new tab, cut off from the game's page.
#include "app/LinkOpener.h"

#include <emscripten/emscripten.h>

namespace sg::app {

LinkOpener::~LinkOpener() = default;

void LinkOpener::Open(const std::string& webPage) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, webPage.c_str());
}

}  // namespace sg::app
