#pragma once
// The window procedure and the key commands.
#include "app/platform/platform.h"

namespace vedrik {

// Virtual-key codes of the command keys, then of the test bed's keys
// (app/tool_keys.h).
namespace VirtualKey {
inline constexpr int Space = 0x20;
inline constexpr int Tab = 0x09;
inline constexpr int F1 = 0x70;
inline constexpr int F2 = 0x71;
inline constexpr int F3 = 0x72;
inline constexpr int F4 = 0x73;
inline constexpr int Escape = 0x1B;

inline constexpr int F5 = 0x74;
inline constexpr int F6 = 0x75;
inline constexpr int F12 = 0x7B;
inline constexpr int D = 'D';
inline constexpr int H = 'H';
inline constexpr int O = 'O';
inline constexpr int P = 'P';
inline constexpr int Period = 0xBE;
inline constexpr int LeftBracket = 0xDB;
inline constexpr int RightBracket = 0xDD;
}  // namespace VirtualKey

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
