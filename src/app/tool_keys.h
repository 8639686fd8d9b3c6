#pragma once
// The keys and events of the test bed beyond the seven command keys: open
// another model, keep a picture, show the numbers, switch flavours and
// threads, compare flavours, pause, list the keys. None of them changes what
// a frame of a given state looks like.
#include "app/platform/platform.h"

namespace vedrik {

namespace VirtualKey {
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

// Carries out the command of one of the keys above; false for any other key.
bool handleToolKey(int virtualKey);

// A drop of files on the window (DropBegin, DropFile, DropComplete): the
// first file is opened once the drop is complete.
void handleDrop(const platform::Event& event);

// F12's file: the frame just shown, as a PNG in the pictures folder.
void savePictureOfFrame();

}  // namespace vedrik
