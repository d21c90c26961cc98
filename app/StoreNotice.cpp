/*
 * Draws one line of wrapped text in a fixed panel for a limited number of Draw calls, then
 * nothing.
 */
#include "app/StoreNotice.h"

#include <imgui.h>

namespace sg::app {

void StoreNotice::Draw(ImFont* font) {
  // Counts frames, not time: 600 last ten seconds at 60 a second, five at 120.
  if (text.empty() || framesShown >= shownFrames) return;
  ++framesShown;
  // Between the HUD's top row and the middle of the screen, clear of the controls.
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::PushFont(font);
  // The pivot centres the panel across and hangs it by its top edge: on 1280 x 720 it spans x 320
  // to 960, from y 180 down.
  ImGui::SetNextWindowPos(ImVec2(screen.x * 0.5f, screen.y * 0.25f), ImGuiCond_Always, ImVec2(0.5f, 0));
  ImGui::SetNextWindowSize(ImVec2(screen.x * 0.5f, 0), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.85f);
  ImGui::Begin("store notice", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.8f, 0.3f, 1.0f));
  ImGui::TextWrapped("%s", text.c_str());
  ImGui::PopStyleColor();
  ImGui::End();
  ImGui::PopFont();
}

}  // namespace sg::app
