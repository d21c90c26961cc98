/*
 * The rotation works on the slots in poutac and on Index, with its position and the per-slot click
 * flags kept in the store. Awake picks the first slot and books ShowAd, which lights the slot and
 * books NextReklama; that hides it, steps on and calls ShowAd again. Before a slot is shown,
 * EmptySwitchedOff turns click flags into null slots and Kontrola moves Index past them, in that
 * order, because Kontrola sees only null slots.
 */
#include "game/ads/Poutac.h"

#include "platform/core/Register.h"
#include "platform/core/World.h"
#include "platform/services/UriOpener.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreKeys.h"

namespace sg {
namespace {

constexpr float rotateSeconds = 6.0f;
constexpr float firstShowDelay = 0.2f;
constexpr float markRunDelay = 1.0f;
constexpr float hideAfterClick = 1.0f;
constexpr float hideAfterBack = 0.2f;
constexpr int32_t counterCycle = 3;  // "indexNahoda" runs 0, 1, 2
constexpr char storePage[] = "market://details?id=";
constexpr char tizenPage[] = "tizenstore://ProductDetail/";

}  // namespace

void Poutac::Awake() {
  if (amazon) return;
  KeyValueStore& store = GetWorld().Store();
  PocetPoutacu = Count();
  if (reset) {
    for (int32_t i = 0; i < Count(); ++i) store.SetInt(keys::BannerOff(i), 0);
    store.SetInt(keys::poutac, 0);
    store.SetInt(keys::index, 0);
    store.SetInt(keys::indexNahoda, 0);
  }
  // Relies on cislo still being 0 here, its initial value.
  if (AllSwitchedOff()) return;
  Invoke("poutacRandom", markRunDelay);
  // Reads the mark left by an earlier run, as poutacRandom writes this run's mark only after
  // markRunDelay. With no mark, the rotation begins at slot 0.
  PoutacIndex = store.GetInt(keys::poutac);
  if (PoutacIndex == 1) {
    int32_t c = store.GetInt(keys::indexNahoda);
    // Wraps at counterCycle: a stored 1 becomes 2, and a stored 2 becomes 0.
    c = c + 1 >= counterCycle ? 0 : c + 1;
    Index2 = c;
    store.SetInt(keys::indexNahoda, c);
    StepIndex();
  } else if (PoutacIndex == 0) {
    Index = 0;
    store.SetInt(keys::index, 0);
  }
  EmptySwitchedOff();
  Kontrola();
  Invoke("ShowAd", firstShowDelay);
}

void Poutac::Update() {
  if (GetWorld().input.GetKeyDown("Escape")) Invoke("invisible", hideAfterBack);
}

// NextReklama would otherwise light a banner and book itself again while the rotator is off.
void Poutac::OnDisable() { CancelInvoke("NextReklama"); }

void Poutac::poutacRandom() { GetWorld().Store().SetInt(keys::poutac, 1); }

// One forward pass carries Index over neighbouring empty slots: with slots 1 and 2 of 4 empty,
// Index 1 becomes 2, then 3. If the last slot is empty too, Index reaches 4 and wraps to 0. The
// result is stored so that the next StepIndex counts on from the slot actually chosen.
void Poutac::Kontrola() {
  for (int32_t j = 0; j < Count(); ++j)
    if (!poutac[j] && j == Index) Index = j + 1;
  if (Index == Count()) Index = 0;
  GetWorld().Store().SetInt(keys::index, Index);
}

void Poutac::ShowAd() {
  // Dropping the pending call first keeps a single rotation running when ShowAd is called again
  // early.
  CancelInvoke("NextReklama");
  Invoke("NextReklama", rotateSeconds);
  // Kontrola wraps to slot 0 without skipping it, so a run of empty slots may take a few
  // rounds; with every slot empty (a banner missing from the scene) there is nothing to show.
  for (int32_t round = 0; !Slot(Index); ++round) {
    // Bounds the search: with 3 slots, Kontrola runs four times before the warning.
    if (round > Count()) {
      GetWorld().log.Warning("Poutac on \"{}\": no banner left to show", Owner().Path());
      return;
    }
    Kontrola();
  }
  Slot(Index)->SetActive(true);
}

void Poutac::NextReklama() {
  if (amazon) return;
  CancelInvoke("NextReklama");
  // AllSwitchedOff adds to cislo without clearing it, so a leftover count would make it report all
  // slots off too early.
  cislo = 0;
  PocetPoutacu = Count();
  // Must come before EmptySwitchedOff: a clicked banner loses its slot reference there and could
  // no longer be hidden.
  if (SceneObject* shown = Slot(Index)) shown->SetActive(false);
  if (AllSwitchedOff()) return;
  StepIndex();
  EmptySwitchedOff();
  Kontrola();
  ShowAd();
}

void Poutac::Odkliknuto() {
  World& world = GetWorld();
  Invoke("invisible", hideAfterClick);
  // ID_hry may be shorter than poutac; a slot without an id opens no page.
  if (Index >= 0 && Index < static_cast<int32_t>(ID_hry.size())) {
    if (tizen) {
      std::string uri = tizenPage + ID_hry[Index];
      UriOpener::OpenURL(world, uri);
      world.log.Info("{}", uri);
    } else {
      UriOpener::OpenURL(world, storePage + ID_hry[Index]);
    }
  } else {
    world.log.Warning("Poutac on \"{}\": no store id for banner {}", Owner().Path(), Index);
  }
  // Only the stored flag changes here; the slot itself is emptied when EmptySwitchedOff next runs.
  world.Store().SetInt(keys::BannerOff(Index), 1);
}

void Poutac::invisible() {
  CancelInvoke("invisible");
  CancelInvoke("NextReklama");
  Owner().SetActive(false);
}

bool Poutac::SwitchedOff(int32_t slot) const { return GetWorld().Store().GetInt(keys::BannerOff(slot)) == 1; }

// Expects cislo to be 0 on entry. With flags 1, 0, 1 on three slots it ends at 2 and the answer is
// false; a third flag would bring it to Count().
bool Poutac::AllSwitchedOff() {
  for (int32_t i = 0; i < Count(); ++i) {
    if (!SwitchedOff(i)) continue;
    if (++cislo == Count()) {
      Owner().SetActive(false);
      GetWorld().log.Info("vypnuto");
      return true;
    }
  }
  return false;
}

void Poutac::EmptySwitchedOff() {
  // Drops the reference only; the banner object stays in the scene.
  for (int32_t i = 0; i < Count(); ++i)
    if (SwitchedOff(i)) poutac[i] = nullptr;
}

void Poutac::StepIndex() {
  int32_t next = GetWorld().Store().GetInt(keys::index) + 1;
  // A stored slot beyond the list (banners removed since) starts over, as does the last one.
  Index = next >= Count() || next < 0 ? 0 : next;
  GetWorld().Store().SetInt(keys::index, Index);
}

SceneObject* Poutac::Slot(int32_t i) const { return i >= 0 && i < Count() ? poutac[i].Get() : nullptr; }

SG_COMPONENT(Poutac, Behaviour) {
  t.Field("poutac", &Poutac::poutac);
  t.Field("ID_hry", &Poutac::ID_hry);
  t.State("Index", &Poutac::Index);
  t.State("Index2", &Poutac::Index2);
  t.State("PocetPoutacu", &Poutac::PocetPoutacu);
  t.State("PoutacIndex", &Poutac::PoutacIndex);
  t.Field("amazon", &Poutac::amazon);
  t.Field("reset", &Poutac::reset);
  t.Field("tizen", &Poutac::tizen);
  t.State("cislo", &Poutac::cislo);
  t.Method("Odkliknuto", &Poutac::Odkliknuto);
  t.Method("invisible", &Poutac::invisible);
  t.Method("poutacRandom", &Poutac::poutacRandom);
  t.Method("Kontrola", &Poutac::Kontrola);
  t.Method("ShowAd", &Poutac::ShowAd);
  t.Method("NextReklama", &Poutac::NextReklama);
}

}  // namespace sg
