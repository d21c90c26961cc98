/*
 * Shows a small read-only window with the frame rate, the scene and the hero's state, and keeps
 * the frame times it needs. FrameStats is a ring of 120 samples filled through Add and summed up
 * on demand. DebugOverlay::Draw only reads the world and has to run inside an ImGui frame.
 */
#include "app/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "app/Reflect.h"
#include "platform/core/World.h"

namespace sg::app {

namespace {

// What the overlay shows beside the states of the hero's components.
struct Watched {
  const char* type;
  const char* field;
};
// Types and fields are looked up by these names at run time, so a renamed field does not fail the
// build: its line just disappears from the overlay.
constexpr Watched watched[] = {{"HeroAnim", "zivoty"},    {"HeroAnim", "counter"}, {"HeroMotor", "curSpeed"},
                               {"HeroMotor", "grounded"}, {"guiskript", "axisH"},  {"guiskript", "axisV"}};

// The object named "Hero" wins; otherwise the owner of a HeroAnim component stands in for it. Null
// when the scene has neither.
const SceneObject* FindHero(const World& world) {
  if (const SceneObject* hero = world.Find("Hero")) return hero;
  const Component* anim = FindComponent(world, "HeroAnim");
  return anim ? &anim->Owner() : nullptr;
}

void HeroStates(const World& world) {
  const SceneObject* hero = FindHero(world);
  if (!hero) {
    ImGui::TextDisabled("no hero in this scene");
    return;
  }
  Vector3 p = hero->GetTransform().Position();
  ImGui::Text("hero at (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  // Every state the hero's components keep: enumeration fields named "...State".
  for (const auto& c : hero->Components())
    for (const FieldInfo* f : c->Type().AllFields())
      if (f->shape.kind == FieldKind::Enum && f->name.ends_with("State"))
        ImGui::Text("%s.%s: %s", c->Type().name.c_str(), f->name.c_str(), FieldText(*c, f->name).c_str());
  for (const Watched& w : watched) {
    const Component* c = FindComponent(world, w.type);
    if (c && c->Type().FindField(w.field)) ImGui::Text("%s.%s: %s", w.type, w.field, FieldText(*c, w.field).c_str());
  }
}

}  // namespace

void FrameStats::Add(float seconds) {
  times[static_cast<size_t>(next)] = seconds;
  // Wraps from 119 to 0, so sample 121 replaces the first one. Until the ring is full the samples
  // fill slots 0 to count - 1, which is the range Mean and Worst read; their order does not matter
  // to either.
  next = (next + 1) % static_cast<int>(times.size());
  count = std::min(count + 1, static_cast<int>(times.size()));
}

float FrameStats::Mean() const {
  float sum = 0;
  for (int i = 0; i < count; ++i) sum += times[static_cast<size_t>(i)];
  return count ? sum / static_cast<float>(count) : 0;
}

float FrameStats::Worst() const { return count ? *std::max_element(times.begin(), times.begin() + count) : 0; }

void DebugOverlay::Draw(const World& world, const FrameStats& stats, ImFont* font) const {
  if (!visible) return;
  ImGui::PushFont(font);
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.6f);
  ImGui::Begin("debug", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
  float mean = stats.Mean();
  // A mean of 1/60 s shows as 60 fps and 16.67 ms; before the first sample the mean is 0 and the
  // guard avoids dividing by it.
  ImGui::Text("%.0f fps  %.2f ms (worst %.2f ms)", mean > 0 ? 1.0f / mean : 0.0f, mean * 1000, stats.Worst() * 1000);
  ImGui::Text("scene %s  frame %lld  time %.2f s  scale %.2f", world.SceneName().c_str(), world.time.FrameCount(),
              world.time.GameTime(), world.time.TimeScale());
  ImGui::Separator();
  HeroStates(world);
  ImGui::End();
  ImGui::PopFont();
}

}  // namespace sg::app
