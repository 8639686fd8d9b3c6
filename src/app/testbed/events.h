#pragma once
// What a shell hands the test bed each turn: the events of its window.
#include <string>

namespace vedrik {

// A drop of files arrives as DropBegin, one DropFile per path and DropComplete.
enum class EventKind { None, KeyDown, CloseRequest, Quit, Repaint, DropBegin, DropFile, DropComplete, Other };

struct Event {
    EventKind kind = EventKind::None;
    int virtualKey = 0;  // KeyDown: the key's virtual-key code (app/testbed/key_codes.h), 0 when it has none
    std::string path;    // DropFile: the dropped file's path
};

}  // namespace vedrik
