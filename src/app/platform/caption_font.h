#pragma once
// The caption's font: the desktop's monospace face, found through fontconfig.
#include <SDL.h>

namespace vedrik::platform {

// One line of `length` characters, black on white, one cell per character;
// null when no font could be opened (the caption is then left out). The
// surface belongs to the font: the last line is kept and reused as long as
// the same text is asked for, so a caption that stays is rendered once.
SDL_Surface* renderCaptionLine(const char* text, int length);
void closeCaptionFont();

}  // namespace vedrik::platform
