#include "app/window_proc.h"

#include "app/shell.h"

namespace vedrik {

namespace {
bool keysAccepted = false;
}

void acceptKeys(bool accept) { keysAccepted = accept; }

void handleKey(int virtualKey) {
    const EngineApi& e = engine();
    switch (virtualKey) {
        case VirtualKey::Space:
            e.nextMode();
            // Wipe the old name at once; the new one is drawn after the next frame.
            platform::fillBlack(0, 0, platform::ClientWidth, platform::StripHeight);
            break;
        case VirtualKey::Tab: e.newRandomLights(); break;
        case VirtualKey::F1: e.toggleTrail(); break;
        // Extracting again from the bytes that loaded at start-up cannot fail.
        case VirtualKey::F2: e.toggleBuiltInModel(); break;
        case VirtualKey::F3: e.zoomIn(); break;
        case VirtualKey::F4: e.zoomOut(); break;
        case VirtualKey::Escape: postQuitMessage(0); break;
        default: break;
    }
}

void windowProc(const platform::Event& event) {
    switch (event.kind) {
        case platform::EventKind::KeyDown:
            if (keysAccepted) handleKey(event.virtualKey);
            break;
        case platform::EventKind::CloseRequest:
        case platform::EventKind::Quit: postQuitMessage(0); break;
        case platform::EventKind::Repaint: platform::paintBackground(); break;
        default: break;
    }
}

}  // namespace vedrik
