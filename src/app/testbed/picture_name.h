#pragma once
// The name F12 keeps a picture of the frame under.
#include <string>

namespace vedrik {

// "fels-mode03-frame042" for "models/fels.3ds", mode 3, frame 42: the label's
// file name without folder and extension, every character outside
// [A-Za-z0-9._+-] made '_', a leading '.' too (no hidden files); "model" for
// an empty name.
std::string pictureBaseName(const std::string& modelLabel, int mode, int frameCounter);

}  // namespace vedrik
