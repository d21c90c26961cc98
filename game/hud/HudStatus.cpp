/*
 * Each frame Update copies the hero's star count and life into the HUD elements. The star total
 * and the bar's full width are each captured once and reused, since later frames could no longer
 * read them from the scene.
 */
#include "game/hud/HudStatus.h"

#include <cmath>

#include "hero/HeroAnim.h"
#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIRect.h"

namespace sg {
namespace {

constexpr char starName[] = "HVEZDA";

}  // namespace

int HudStatus::CountStarsLeft() const {
  int left = 0;
  // Each test result adds 0 or 1, so only active triggers named starName count.
  for (const Collider* c : GetWorld().FindObjectsOfType<Collider>())
    left += c->IsTrigger() && c->Owner().name == starName && c->Owner().ActiveInHierarchy();
  return left;
}

void HudStatus::Update() {
  const HeroAnim* h = hero.Get();
  if (!h) return;
  // Taken plus remaining gives the total: 1 taken and 2 left make 3.
  if (starsInLevel < 0) starsInLevel = h->counter + CountStarsLeft();
  for (size_t i = 0; i < starSlots.size(); ++i) {
    UIImage* slot = starSlots[i].Get();
    if (!slot) continue;
    // With 5 slots and 3 stars, slots 3 and 4 are hidden.
    slot->Owner().SetActive(static_cast<int>(i) < starsInLevel);
    slot->texture = static_cast<int>(i) < h->counter ? starTaken : starOpen;
  }

  float life = std::max(0.0f, static_cast<float>(h->zivoty));
  bool low = life <= lowLife;
  if (UIImage* fill = lifeFill.Get()) {
    if (UIRect* rect = fill->GetComponent<UIRect>()) {
      // Kept from before the first resize; scaling the current width instead would shrink the bar
      // again every frame.
      if (fullWidth < 0) fullWidth = rect->size.x;
      // A width of 200 at 40 of 100 life becomes 80; life above maxLife leaves the bar full.
      rect->size.x = fullWidth * Clamp01(life / maxLife);
    }
    // Flashing runs on unscaled time, so the bar still calls for attention when time stands still.
    float pulse = 0.5f + 0.5f * std::cos(GetWorld().time.UnscaledTime() * flashesPerSecond * 2 * Pi);
    // The pulse swings between 0 and 1, so the low colour blends at most 60% towards white.
    fill->color = low ? Lerp(lowColor, Color{1, 1, 1, 1}, 0.6f * pulse) : lifeColor;
  }
  if (UILabel* label = lifeLabel.Get()) label->text = fmt::format("{}", static_cast<int>(life));
}

SG_COMPONENT(HudStatus, Behaviour) {
  t.Field("hero", &HudStatus::hero);
  t.Field("starSlots", &HudStatus::starSlots);
  t.Field("starTaken", &HudStatus::starTaken);
  t.Field("starOpen", &HudStatus::starOpen);
  t.Field("lifeFill", &HudStatus::lifeFill);
  t.Field("lifeLabel", &HudStatus::lifeLabel);
  t.Field("lifeColor", &HudStatus::lifeColor);
  t.Field("lowColor", &HudStatus::lowColor);
  t.Field("maxLife", &HudStatus::maxLife);
  t.Field("lowLife", &HudStatus::lowLife);
  t.Field("flashesPerSecond", &HudStatus::flashesPerSecond);
  t.Property("starsInLevel", &HudStatus::StarsInLevel);
}

}  // namespace sg
