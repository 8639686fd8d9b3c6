#pragma once
#include <cstdint>
#include <string>

#include "app/testbed/shell.h"

namespace vedrik {

// Where F12 keeps a picture of the frame buffer on the desktop, and the file
// itself.

// The user's pictures folder: XDG_PICTURES_DIR from the environment, else the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (by default
// $HOME/.config/user-dirs.dirs), each counting only if it names an existing
// directory; else the current folder, ".". Creates nothing.
std::string picturesFolder();

// Writes the 1200 x 675 frame as folder/baseName.png, or baseName-2.png,
// baseName-3.png ... when that name is taken: a file is created only where
// none exists, never overwritten. On failure no file is left behind.
SavedPicture savePicture(const std::string& folder, const std::string& baseName, const uint32_t* frame);

}  // namespace vedrik
