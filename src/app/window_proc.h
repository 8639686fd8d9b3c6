#pragma once
// The window procedure and the key commands.
#include "app/key_codes.h"
#include "app/platform/platform.h"

namespace vedrik {

// Key-down: handleKey, consumed whatever the key. A close request (the
// window's close button, its menu, the desktop's shortcut) and the window
// system's quit post the quit message. A repaint request paints the
// background, as the default handling does, and has the last frame shown
// again. A drop of files opens the first; other events are ignored.
void windowProc(const platform::Event& event);
// The command of the key table for `virtualKey`, or of the test bed's keys
// (app/tool_keys.h); other codes do nothing.
void handleKey(int virtualKey);

// Key commands are taken only once the frame loop runs; before that (while
// the file dialog is open) they are dropped.
void acceptKeys(bool accept);

}  // namespace vedrik
