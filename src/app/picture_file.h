#pragma once
#include <cstdint>
#include <string>

namespace vedrik {

// Where F12 keeps a picture of the frame buffer, under what name, and the
// file itself.

// The user's pictures folder: XDG_PICTURES_DIR from the environment, else the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (by default
// $HOME/.config/user-dirs.dirs), each counting only if it names an existing
// directory; else the current folder, ".". Creates nothing.
std::string picturesFolder();

// "fels-mode03-frame042" for "models/fels.3ds", mode 3, frame 42: the label's
// file name without folder and extension, every character outside
// [A-Za-z0-9._+-] made '_', a leading '.' too (no hidden files); "model" for
// an empty name.
std::string pictureBaseName(const std::string& modelLabel, int mode, int frameCounter);

struct SavedPicture {
    std::string path;   // the file written, empty on failure
    std::string error;  // a sentence for a message box, empty on success
    bool ok() const { return error.empty(); }
};

// Writes the 1200 x 675 frame as folder/baseName.png, or baseName-2.png,
// baseName-3.png ... when that name is taken: a file is created only where
// none exists, never overwritten. On failure no file is left behind.
SavedPicture savePicture(const std::string& folder, const std::string& baseName, const uint32_t* frame);

}  // namespace vedrik
