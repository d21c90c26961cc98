#pragma once
// Every key the game keeps in the persistent store, with its writers and readers. Keys hold
// 32-bit integers or floats; an absent key reads as 0. Nothing in the game deletes a key.
#include <string>

namespace sg::keys {

// int. First-start marker: while it is absent the menu writes the first-start values (0 here).
inline constexpr char ad[] = "ad";
// int, 1 to 12. The level chosen in the menu (1 at first start); the level manager switches on
// its content group and the level end stores the best star count under its number.
inline constexpr char level[] = "level";
// float, 0 to 1. Music volume: the menu writes 1 when absent and the slider's value; the menu
// and the HUD set their music from it.
inline constexpr char music[] = "music";
// int. Reminder flag, 0 when absent; the menu reads it, nothing shows a reminder.
inline constexpr char showToast[] = "showToast";
// int. Level starts: the menu writes 0 with "showToast", the HUD adds 1 at each level start.
inline constexpr char remindValue[] = "remindValue";
// int. Bandwidth sharing on (nonzero) or off, kept by the bandwidth-sharing component.
inline constexpr char lum[] = "lum";
// float. A countdown the HUD carries across levels.
inline constexpr char timeLum[] = "timeLum";
// int. Promo banner: 1 once it has run, the slot last shown, a counter cycling 0, 1, 2.
inline constexpr char poutac[] = "poutac";
inline constexpr char index[] = "index";
inline constexpr char indexNahoda[] = "indexNahoda";
// Balances credited by rewarded ads: coins and gold are ints, experience a float.
inline constexpr char coins[] = "coins";
inline constexpr char gold[] = "gold";
inline constexpr char xp[] = "xp";

// int. Best star count of a level, under the level's number in decimal ("1" to "12"; "0" when
// no level was chosen): the menu writes 0 at first start, the level end the best count; the
// level-select star icons read it.
inline std::string BestStars(int level) { return std::to_string(level); }

// int. 1 once the promo banner of that slot was clicked ("vypnout0", "vypnout1", ...).
inline std::string BannerOff(int slot) { return "vypnout" + std::to_string(slot); }

}  // namespace sg::keys
