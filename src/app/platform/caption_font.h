#pragma once
// The caption's font: the desktop's monospace face, found through fontconfig.
#include <SDL.h>

namespace vedrik::platform {

// One line of `length` characters, black on white, one cell per character;
// null when no font could be opened (the caption is then left out).
SDL_Surface* renderCaptionLine(const char* text, int length);
void closeCaptionFont();

}  // namespace vedrik::platform
