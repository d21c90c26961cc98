#include "app/StoreNotice.h"

#include <imgui.h>

namespace sg::app {

void StoreNotice::Draw(ImFont* font, float screenWidth) {
  if (text.empty() || framesShown >= shownFrames) return;
  ++framesShown;
  ImGui::PushFont(font);
  ImGui::SetNextWindowPos(ImVec2(screenWidth * 0.5f, 16), ImGuiCond_Always, ImVec2(0.5f, 0));
  ImGui::SetNextWindowSize(ImVec2(screenWidth * 0.8f, 0), ImGuiCond_Always);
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
