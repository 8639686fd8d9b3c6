#pragma once
// The keys and events of the test bed beyond the seven command keys: open
// another model, keep a picture, show the numbers, switch flavours and
// threads, compare flavours, pause, list the keys. None of them changes what
// a frame of a given state looks like.
#include "app/key_codes.h"
#include "app/platform/platform.h"

namespace vedrik {

// Carries out the command of one of the test bed's keys (VirtualKey::F5 to
// VirtualKey::RightBracket, app/key_codes.h); false for any other key.
bool handleToolKey(int virtualKey);

// A drop of files on the window (DropBegin, DropFile, DropComplete): the
// first file is opened once the drop is complete.
void handleDrop(const platform::Event& event);

// F12's file: the frame just shown, as a PNG in the pictures folder.
void savePictureOfFrame();

}  // namespace vedrik
