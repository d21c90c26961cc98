#pragma once
#include <memory>
#include <string>

struct ImFont;

namespace sg::app {

class Window;

// Dear ImGui over the window: the HUD's shapes and text go into its draw lists, and the debug
// overlay is one of its windows. Neither takes input from it: the game reads input itself.
class Gui {
 public:
  static std::unique_ptr<Gui> Create(Window& window, std::string* warning);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  void BeginFrame();
  void EndFrame();  // draws what the frame built

  ImFont* TextFont() const { return textFont; }  // large, to be drawn at any size
  ImFont* OverlayFont() const { return overlayFont; }

  static constexpr float textFontPixels = 48;
  static constexpr const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

 private:
  Gui() = default;
  ImFont* textFont = nullptr;
  ImFont* overlayFont = nullptr;
};

}  // namespace sg::app
