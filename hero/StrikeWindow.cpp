#include "hero/StrikeWindow.h"

#include "platform/core/Register.h"
#include "platform/physics/Collider.h"

namespace sg {

namespace {
constexpr float leadingWeight = 0.5f;  // a clip strikes once it outweighs what it fades from
}  // namespace

void StrikeWindow::Start() {
  player = Owner().GetComponentInParent<ClipPlayer>();
  LateUpdate();
}

std::string StrikeWindow::LeadingClip() {
  ClipPlayer* p = player.Get();
  if (!p) return "";
  for (const std::string& name : clips)
    if (ClipState* s = p->HasState(name) ? p->State(name) : nullptr; s && s->enabled && s->weight >= leadingWeight)
      return name;
  return "";
}

void StrikeWindow::LateUpdate() {
  // Off for a frame where one strike follows another, so each step of a combo enters anew.
  std::string lead = LeadingClip();
  bool on = !lead.empty() && lead == striking;
  striking = lead;
  for (Collider* c : Owner().GetComponents<Collider>())
    if (c->IsEnabled() != on) c->SetEnabled(on);
}

SG_COMPONENT(StrikeWindow, Behaviour) {
  t.Field("clips", &StrikeWindow::clips);
  t.State("player", &StrikeWindow::player);
  t.State("striking", &StrikeWindow::striking);
}

}  // namespace sg
