#pragma once

// Where the player's store lives on disk.

#include <filesystem>

namespace sg {

// The store file inside a data folder given by the caller (the --data-dir flag).
std::filesystem::path StorePathIn(const std::filesystem::path& folder);

// $STARGRIP_DATA_DIR/progress.db if set, else $XDG_DATA_HOME/stargrip/progress.db,
// else $HOME/.local/share/stargrip/progress.db. Empty variables count as unset, and
// so does a relative XDG_DATA_HOME (the XDG rules say to ignore it). Without any
// home folder the store goes to ./stargrip/progress.db.
std::filesystem::path DefaultStorePath();

}  // namespace sg
