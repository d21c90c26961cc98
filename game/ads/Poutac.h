#pragma once
// The promo banner ("poutac", a lure): shows the banners of the maker's other games one at a
// time, the next every 6 seconds, continuing across starts where the last run stopped. A
// clicked banner opens its game's store page and is never shown again.
//
//   wake --> all switched off? --yes--> hidden ("vypnuto")
//     | no
//     v
//   pick the start slot, skip empty slots --> show --6 s--> hide, next slot --> show ...
//     click: store page, slot switched off, hidden 1 s later; Escape: hidden 0.2 s later
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace sg {

class SceneObject;

// Poutac ("eye-catcher"): the cross-promotion banner that rotates the maker's other games.
class Poutac : public Behaviour {
 public:
  std::vector<Ref<SceneObject>> poutac;  // "eye-catchers": banner slots; a switched-off slot is emptied at run time
  std::vector<std::string> ID_hry;       // "game ids": each slot's store id, same order
  int32_t Index = 0;                     // slot now shown
  int32_t Index2 = 0;                    // last value written under "indexNahoda"
  int32_t PocetPoutacu = 0;              // "number of banners": slots
  int32_t PoutacIndex = 0;               // "banner index": key "poutac" as read when waking
  bool amazon = false;                   // build for the other store: the rotator stays idle
  bool reset = false;                    // forget the stored rotation and clicks when waking
  bool tizen = false;                    // build for the Tizen store: its link scheme
  int32_t cislo = 0;                     // "number": switched-off slots counted so far

  // Runs when the object enters the world, before any Start; the banners exist.
  void Awake() override;
  // Each frame while shown: the back key (Escape) hides the rotator.
  void Update() override;
  // When hidden or disabled: the pending rotation is dropped.
  void OnDisable() override;

  void Odkliknuto();    // "clicked": the banner's button
  void invisible();     // hides the rotator
  void poutacRandom();  // "banner random": marks the rotation as run, so the next start steps on
  void Kontrola();      // "check": skips empty slots
  void ShowAd();
  void NextReklama();  // "next ad"

 private:
  int32_t Count() const { return static_cast<int32_t>(poutac.size()); }
  bool SwitchedOff(int32_t slot) const;
  // Counts the switched-off slots into cislo; when all are, hides the rotator and says true.
  bool AllSwitchedOff();
  void EmptySwitchedOff();
  // The slot after the one stored under "index", which is written back.
  void StepIndex();
  SceneObject* Slot(int32_t i) const;
};

}  // namespace sg
