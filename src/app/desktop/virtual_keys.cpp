/*
 * Turns an SDL key symbol into a virtual-key code, first by a switch for single keys, then by
 * offset within runs of consecutive symbols.
 */
#include "app/desktop/virtual_keys.h"

namespace vedrik::platform {

int virtualKeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE: return 0x20;
        case SDLK_TAB: return 0x09;
        case SDLK_ESCAPE: return 0x1B;
        case SDLK_RETURN: return 0x0D;
        case SDLK_BACKSPACE: return 0x08;
        case SDLK_LEFT: return 0x25;
        case SDLK_UP: return 0x26;
        case SDLK_RIGHT: return 0x27;
        case SDLK_DOWN: return 0x28;
        case SDLK_PERIOD: return 0xBE;
        case SDLK_LEFTBRACKET: return 0xDB;
        case SDLK_RIGHTBRACKET: return 0xDD;
        default: break;
    }
    // SDL numbers F1 to F12 consecutively, so the offset carries over: F5 gives 0x70 + 4 = 0x74.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    // SDL names letter keys by their lowercase character, hence the shift to uppercase.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    return 0;
}

}  // namespace vedrik::platform
