#pragma once
// The name F12 keeps a picture of the frame under.
#include <cstdint>
#include <string>

namespace vedrik {

// "fels-mode03-frame042-avx" for "models/fels.3ds", mode 3, the 42nd frame
// since start, drawn by the AVX flavour: the label's file name without
// folder and extension, every character outside [A-Za-z0-9._+-] made '_', a
// leading '.' too (no hidden files), "model" for an empty name; then what
// `vedrik-render MODEL --mode 3 --frames 42 --flavour avx` takes to draw the
// same frame, as long as no key but those that change no frame was pressed.
std::string pictureBaseName(const std::string& modelLabel, int mode, uint64_t frameNumber, const char* flavourOption);

}  // namespace vedrik
