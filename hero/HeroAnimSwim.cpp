// HeroAnim in water and as a ragdoll: the channel subscriptions and the swim clips.
#include "hero/HeroAnim.h"
#include "hero/HeroInput.h"
#include "hero/HeroMotor.h"
#include "hero/HeroPhysic.h"
#include "hero/HeroSwim.h"
#include "platform/core/World.h"

namespace sg {

// Either component may be absent; its channel then goes unheard.
void HeroAnim::ListenToWaterAndRagdoll() {
  hSwim = GetComponent<HeroSwim>();
  if (hSwim) hSwim->doSwimDel.Listen(this, &HeroAnim::DoSwim);
  hPhys = GetComponent<HeroPhysic>();
  if (hPhys) hPhys->doPhysDel.Listen(this, &HeroAnim::DoPhysx);
}

// A hero standing on the bottom keeps its state, so wading does not start the swim.
void HeroAnim::DoSwim() {
  if (!Grounded()) mainState = MainState::Swimming;
}

// Forward and back win on a diagonal: a stroke of (1, 1) fades to swim_forwards.
void HeroAnim::SwimMovement() {
  const Vector2 stroke = HeroInput::Of(GetWorld()).Stroke();
  const float h = stroke.x, v = stroke.y;
  if (h == 0 && v == 0)
    Fade("swim", 0.5f);
  else if (v != 0)
    Fade(v > 0 ? "swim_forwards" : "swim_backwards", 0.5f);
  else
    Fade(h < 0 ? "swim_left" : "swim_right", 0.5f);
  // A roll still under way would otherwise outlast the change to swimming.
  if (evadeState != EvadeState::None) EvadeReset();
}

}  // namespace sg
