#include "app/Gui.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "app/Shader.h"
#include "app/Window.h"

namespace sg::app {

std::unique_ptr<Gui> Gui::Create(Window& window, std::string* warning) {
  std::unique_ptr<Gui> gui(new Gui());
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing to remember between runs
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  if (std::filesystem::exists(fontFile)) {
    // Latin with the Czech letters, arrows, shapes and symbols that on-screen controls use. (The
    // web build cuts its copy of the font down to these ranges: app/web/CMakeLists.txt.)
    static const ImWchar ranges[] = {0x0020, 0x017F, 0x2190, 0x21FF, 0x2300, 0x23FF, 0x25A0, 0x26FF, 0};
    gui->overlayFont = io.Fonts->AddFontFromFileTTF(fontFile, 15);
    gui->textFont = io.Fonts->AddFontFromFileTTF(fontFile, textFontPixels, nullptr, ranges);
  } else {
    *warning = std::string("font ") + fontFile + " is missing (Debian package fonts-dejavu-core); using a plain font";
    gui->overlayFont = gui->textFont = io.Fonts->AddFontDefault();
  }
  ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context());
  ImGui_ImplOpenGL3_Init(Shader::versionLine);
  return gui;
}

Gui::~Gui() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void Gui::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void Gui::EndFrame() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace sg::app
