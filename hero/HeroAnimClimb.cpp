// The clips of climbing: each climb event sets the climbing situation, and every frame the
// situation picks its clip, three-way random for the longer moves.
#include <iterator>

#include "hero/HeroAnim.h"
#include "hero/HeroInput.h"
#include "platform/core/World.h"

namespace sg {
namespace {

// Turns named climb events into clips in two stages. DoClimb looks a name up in a table and leaves
// the result in climbState, isShort and climbMotion. ClimbMovement reads these together with the
// movement input and either fades to one clip or starts a routine that picks one of three. Each
// routine raises a busy flag that ClimbMovement tests first, so a situation that lasts many frames
// gets one pick per clip length.
enum class ShortHang { Keep, Clear, Set };  // what an event does to the short-hop hang

struct ClimbEvent {
  const char* name;
  HeroAnim::ClimbState state;
  // Keep is the default so that a hang remembers how it was reached: Short sets isShort, the later
  // Edge leaves it alone, and ClimbMovement then plays climb_hangShort instead of climb_hang.
  ShortHang shortHang = ShortHang::Keep;
};

constexpr ClimbEvent climbEvents[] = {
    {.name = "None", .state = HeroAnim::ClimbState::None, .shortHang = ShortHang::Clear},
    {.name = "WallClimb", .state = HeroAnim::ClimbState::WallClimb},
    {.name = "WallJump", .state = HeroAnim::ClimbState::WallJump},
    {.name = "PreOh", .state = HeroAnim::ClimbState::PreOh},
    {.name = "Overhang", .state = HeroAnim::ClimbState::Overhang, .shortHang = ShortHang::Clear},
    {.name = "Prepare", .state = HeroAnim::ClimbState::Prepare},
    {.name = "PreShort", .state = HeroAnim::ClimbState::PreShort},
    {.name = "Ledge", .state = HeroAnim::ClimbState::Ledge},
    {.name = "Catch", .state = HeroAnim::ClimbState::Catch},
    {.name = "Corner", .state = HeroAnim::ClimbState::Corner},
    {.name = "HangL", .state = HeroAnim::ClimbState::HangL},
    {.name = "HangR", .state = HeroAnim::ClimbState::HangR},
    {.name = "Climb", .state = HeroAnim::ClimbState::Climb, .shortHang = ShortHang::Clear},
    {.name = "Short", .state = HeroAnim::ClimbState::Short, .shortHang = ShortHang::Set},
    {.name = "Edge", .state = HeroAnim::ClimbState::Edge},
    {.name = "Top", .state = HeroAnim::ClimbState::Top},
};

constexpr float ledgeClipSpeed = 1.1f;
constexpr float variationFade = 0.1f;

}  // namespace

void HeroAnim::DoClimb(const std::string& s) {
  for (const ClimbEvent& e : climbEvents) {
    if (s != e.name) continue;
    climbState = e.state;
    if (e.shortHang != ShortHang::Keep) isShort = e.shortHang == ShortHang::Set;
    // The Ledge and Climb moves share climbMotion, and their routine may still be waiting for its
    // clip when the edge is reached. Clearing the flag lets the next such move start its clip
    // without sitting out that wait.
    if (e.state == ClimbState::Edge) climbMotion = false;
    break;
  }
  // None passes here as well: it empties climbState but leaves mainState at Climbing, so ending
  // the climb is up to other code. An unknown name keeps the previous climbState and therefore its
  // clip.
  mainState = MainState::Climbing;  // unknown names too
}

void HeroAnim::ClimbMovement() {
  const HeroInput& in = HeroInput::Of(GetWorld());
  const float x = in.moveHorizontal, v = in.moveVertical;
  switch (climbState) {
    case ClimbState::WallClimb:
      // Only the sign of the input counts: 0.3 upward plays at speed 1, and 0.3 downward at -1,
      // which runs the same clip in reverse.
      SetClipSpeed("climb_wallclimb", v > 0   ? 1.0f
                                      : v < 0 ? -1.0f
                                              : 0.0f);  // held on its frame while the hero hangs still
      Fade("climb_wallclimb", 0.4f);
      break;
    case ClimbState::WallJump:
      Fade("climb_walljump", 0.4f);
      break;
    case ClimbState::Overhang:
      // Without the flag test every frame in this situation would start another routine and might
      // change the clip halfway. The other three-way moves are guarded the same way.
      if (!overhangMotion) StartRoutine(OverhangRandom("climb_overhang", "climb_overhang2", "climb_overhang3"));
      break;
    case ClimbState::Prepare:
      if (!prepareMotion) StartRoutine(PrepareRandom("climb_prepare", "climb_prepare2", "climb_prepare3"));
      break;
    case ClimbState::PreShort:
      if (!preShortMotion) StartRoutine(PreShortRandom("climb_preShort", "climb_preShort2", "climb_preShort3"));
      break;
    case ClimbState::PreOh:
      Fade("climb_preOh", 0.3f);
      break;
    case ClimbState::Ledge:
      if (!climbMotion) {
        StartRoutine(ClimbRandom("climb_ledge", "climb_ledge2", "climb_ledge3"));
        // The pick is made inside the routine and is not known here, so all three candidates get
        // the speed.
        for (const char* clip : {"climb_ledge", "climb_ledge2", "climb_ledge3"}) SetClipSpeed(clip, ledgeClipSpeed);
      }
      break;
    case ClimbState::Catch:
      // A zero fade cuts straight to the catch, while the other situations blend in over 0.1 to
      // 0.4 s.
      Fade("climb_catch", 0);
      break;
    case ClimbState::Climb:
      if (!climbMotion) StartRoutine(ClimbRandom("climb_1", "climb_2", "climb_3"));
      break;
    case ClimbState::Short:
      if (!shortMotion) StartRoutine(ShortRandom("climb_short", "climb_short2", "climb_short3"));
      break;
    case ClimbState::Edge:
      if (x == 0) {
        Fade(isShort ? "climb_hangShort" : "climb_hang", 0.15f);
      } else {
        Fade(isShort ? "climb_edgeShort" : "climb_edge", 0.2f);
        // The shimmy clips run backwards for leftward moves.
        for (const char* clip : {"climb_edge", "climb_edgeShort", "climb_corner"}) SetClipSpeed(clip, x > 0 ? 1 : -1);
      }
      break;
    case ClimbState::Corner:
      Fade("climb_corner", 0.4f);
      break;
    case ClimbState::HangL:
      Fade("climb_hangL", 0.3f);
      break;
    case ClimbState::HangR:
      Fade("climb_hangR", 0.3f);
      break;
    case ClimbState::Top:
      Fade("climb_lift", 0.2f);
      break;
    case ClimbState::None:
      break;
  }
}

// The names are taken by value so that they live in the routine's own frame; clip refers to one of
// them and not to a temporary of the caller.
Routine HeroAnim::RandomClip(bool HeroAnim::*flag, std::string a1, std::string a2, std::string a3) {
  this->*flag = true;
  const std::string& clip = [&]() -> const std::string& {
    // 1 gives a1, 2 gives a2 and the default takes whatever else is drawn, so every path returns a
    // name.
    switch (GetWorld().random.Range(1, 4)) {
      case 1:
        return a1;
      case 2:
        return a2;
      default:
        return a3;
    }
  }();
  Fade(clip, variationFade);
  // The flag stays up for the clip's length in seconds. A name the player lacks has length 0, so
  // its flag drops again almost at once.
  co_await WaitSeconds(ClipLength(clip));
  this->*flag = false;
}

// Serves both Ledge and Climb, so a ledge clip under way holds back the climb clips until
// climbMotion drops. The wrappers below have a flag each, so going from Prepare to PreShort starts
// the new clip without such a wait.
Routine HeroAnim::ClimbRandom(std::string a1, std::string a2, std::string a3) {
  return RandomClip(&HeroAnim::climbMotion, std::move(a1), std::move(a2), std::move(a3));
}
Routine HeroAnim::OverhangRandom(std::string a1, std::string a2, std::string a3) {
  return RandomClip(&HeroAnim::overhangMotion, std::move(a1), std::move(a2), std::move(a3));
}
Routine HeroAnim::PrepareRandom(std::string a1, std::string a2, std::string a3) {
  return RandomClip(&HeroAnim::prepareMotion, std::move(a1), std::move(a2), std::move(a3));
}
Routine HeroAnim::PreShortRandom(std::string a1, std::string a2, std::string a3) {
  return RandomClip(&HeroAnim::preShortMotion, std::move(a1), std::move(a2), std::move(a3));
}
Routine HeroAnim::ShortRandom(std::string a1, std::string a2, std::string a3) {
  return RandomClip(&HeroAnim::shortMotion, std::move(a1), std::move(a2), std::move(a3));
}

}  // namespace sg
