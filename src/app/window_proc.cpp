#include "app/window_proc.h"

#include "app/loop_state.h"
#include "app/shell.h"
#include "app/tool_keys.h"

namespace vedrik {

namespace {
bool keysAccepted = false;
}

void acceptKeys(bool accept) { keysAccepted = accept; }

void handleKey(int virtualKey) {
    const EngineApi& e = engine();
    LoopState& loop = loopState();
    // A paused frame is drawn again for whatever the key changed.
    loop.redrawAsked |= loop.paused;
    switch (virtualKey) {
        case VirtualKey::Space:
            e.nextMode();
            // Wipe the old name at once; the new one is drawn after the next frame.
            platform::fillBlack(0, 0, platform::ClientWidth, platform::StripHeight);
            loop.stripBlack = true;
            loop.numbersDirty = true;
            break;
        case VirtualKey::Tab: e.newRandomLights(); break;
        case VirtualKey::F1: e.toggleTrail(); break;
        // Extracting again from the bytes that loaded at start-up cannot fail.
        case VirtualKey::F2: e.toggleBuiltInModel(); break;
        case VirtualKey::F3: e.zoomIn(); break;
        case VirtualKey::F4: e.zoomOut(); break;
        case VirtualKey::Escape: postQuitMessage(0); break;
        default: handleToolKey(virtualKey); break;
    }
}

void windowProc(const platform::Event& event) {
    switch (event.kind) {
        case platform::EventKind::KeyDown:
            if (keysAccepted) handleKey(event.virtualKey);
            break;
        case platform::EventKind::CloseRequest:
        case platform::EventKind::Quit: postQuitMessage(0); break;
        case platform::EventKind::Repaint: {
            platform::paintBackground();
            LoopState& loop = loopState();
            loop.showAgainAsked = true;
            loop.stripBlack = false;
            loop.numbersDirty = true;
            break;
        }
        case platform::EventKind::DropBegin:
        case platform::EventKind::DropFile:
        case platform::EventKind::DropComplete:
            if (keysAccepted) {
                handleDrop(event);
                loopState().redrawAsked |= loopState().paused;
            }
            break;
        default: break;
    }
}

}  // namespace vedrik
