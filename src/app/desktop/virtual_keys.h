#pragma once
// SDL key codes as the virtual-key codes the key commands are written for.
#include <SDL_keycode.h>

namespace vedrik::platform {

// The virtual-key code of an SDL key: the seven command keys, plus letters,
// digits, arrows, Return, period, the square brackets and the other
// function keys; 0 for anything else.
int virtualKeyFromSdl(SDL_Keycode key);

}  // namespace vedrik::platform
