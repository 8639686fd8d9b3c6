/*
 * Holds the list of window keys as one fixed string, laid out in two columns.
 */
#include "app/key_help.h"

namespace vedrik {

const char* keyHelpText() {
    // Adjacent literals join into one string with static storage, so the pointer stays valid and
    // must not be freed. Nothing here is computed: a changed key, or a mean over other than 64
    // frames, needs an edit here too. Continuation lines start with nine spaces, the width of the
    // key column.
    return "  Space  next render mode\n"
           "  Tab    new random lights\n"
           "  F1     trail effect on or off\n"
           "  F2     built-in object or loaded object\n"
           "  F3     zoom in\n"
           "  F4     zoom out\n"
           "  F5     numbers line on or off: ms per frame (mean of the last 64),\n"
           "         frames per second, flavour, threads, faces\n"
           "  F6     next flavour the processor runs (vedrik only)\n"
           "  F12    save the frame as a PNG in the pictures folder\n"
           "         (XDG_PICTURES_DIR, else the current folder)\n"
           "  O      open another model (or drop a file on the window)\n"
           "  D      difference view: pixels whose colour or depth differs\n"
           "         from the SSE3 flavour's, in magenta (vedrik only)\n"
           "  P      pause or resume the spin\n"
           "  .      next frame, while paused\n"
           "  [ ]    halve or double the drawing threads\n"
           "  H      this list of keys\n"
           "  Esc    quit\n";
}

}  // namespace vedrik
