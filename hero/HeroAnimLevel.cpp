// The level rules that live on the hero: stars, the jump-down hint, death and end volumes and
// enemy hits, with the panels they show and the best star count they store.
#include "hero/HeroAnim.h"
#include "hero/HeroEvents.h"
#include "hero/HeroMotor.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"

namespace sg {
namespace {

// Slots of zvuk.
constexpr size_t starSound = 0;
constexpr size_t hintSound = 1;

constexpr int32_t hitDamage = 5;
constexpr float hintSeconds = 3.0f;
constexpr float deathFreezeDelay = 0.6f;  // the death panel shows before time stops

void SetActive(SceneObject* o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

// Runs when the hero's collider meets a trigger volume; every partner has started by then.
void HeroAnim::OnTriggerEnter(Collider& other) {
  const std::string& name = other.Owner().name;
  auto play = [this](size_t slot) {
    auto* source = GetComponent<AudioSource>();
    if (source && slot < zvuk.size() && zvuk[slot]) source->PlayOneShot(zvuk[slot]);
  };
  // Each test runs whatever the ones before it did.
  if (name == "HVEZDA") {
    counter += 1;
    GetWorld().Destroy(&other.Owner());
    play(starSound);
  }
  if (name == "JUMP DOWN TRIGGER") {
    SetActive(Level(jumpHint), true);
    Invoke("vypniSkokLabel", hintSeconds);
    GetWorld().Destroy(&other.Owner());
    play(hintSound);
  }
  // A won level cannot be lost: the hero stands at the flag, beyond the death volumes' reach.
  if (name == "DEAD TRIGGER" && !finished) {
    SetActive(Level(deathPanel), true);
    GetWorld().System<HeroEvents>().died.Raise();
  }
  if (name == "EndGameTRigger") {
    finished = true;
    if (hMotor) hMotor->AllowMove(false);
    SetActive(Level(jumpHint), false);
    SetActive(Level(levelPanel), true);
    KeyValueStore& store = GetWorld().Store();
    std::string key = keys::BestStars(store.GetInt(keys::level));
    if (counter >= store.GetInt(key)) store.SetInt(key, counter);  // the store reports a write it lost
    // Slots past the list show nothing, so the walk stops at its end.
    for (size_t i = firstStarIcon; i < objekty.size() && static_cast<int64_t>(i - firstStarIcon) < counter; ++i)
      SetActive(Level(i), true);
    GetWorld().System<HeroEvents>().levelEnded.Raise(counter);
  }
}

void HeroAnim::utok() {
  if (finished) return;
  zivoty -= hitDamage;
  if (zivoty > 0) return;
  SetActive(Level(deathPanel), true);
  for (size_t slot : hudSlots) SetActive(Level(slot), false);
  GetWorld().System<HeroEvents>().died.Raise();
  Invoke("pausee", deathFreezeDelay);
}

SceneObject* HeroAnim::Level(size_t index) const { return index < objekty.size() ? objekty[index].Get() : nullptr; }

void HeroAnim::vypniSkokLabel() { SetActive(Level(jumpHint), false); }

void HeroAnim::pausee() { GetWorld().time.SetTimeScale(0.0f); }

}  // namespace sg
