#pragma once
// The application shell: the start-up sequence, the frame loop, the keyboard
// commands and the model file, driving one engine through its EngineApi.
#include <cstdint>
#include <span>

#include "engine/engine_api.h"
#include "core/view_state.h"

namespace vedrik {

struct ShellOptions {
    const char* modelPath = nullptr;  // given on the command line: no dialog
    bool showFps = false;             // print the frame rate every five seconds
    bool simplify = false;            // simplify a model too large to show without asking
    int threads = 1;                  // workers, 1 to MaxWorkers
    int scale = 1;                    // window enlarged 1 to 4 times
};

// The engine the shell drives: set before anything else runs, and again by
// each switch of flavour.
void useEngine(const EngineApi& engine);
const EngineApi& engine();
// The engines this program holds that the processor runs, set up, SSE2
// first; `useEngine` picks the one that starts. Without a call, the engine
// given to useEngine alone.
void holdEngines(std::span<const EngineApi* const> engines);
std::span<const EngineApi* const> heldEngines();
// The engine's view variables, changed by the key commands between frames.
inline ViewState& viewState() { return *engine().writable.view; }

// Creates and shows the window, loads the model and builds every table.
// Returns only when the first frame can be drawn. A cancelled file chooser
// ends the process with exit code 0; a model that cannot be shown ends it
// with exit code 1, after a message box.
void startUp(const ShellOptions& options);
// The options startUp was given.
const ShellOptions& startOptions();
// Renders, presents and captions frames until the quit message; never returns.
[[noreturn]] void runFrameLoop();

// Posts the quit message: the frame loop leaves at its next message step.
void postQuitMessage(int code);
bool quitPosted();
// Releases the window and ends the process with `code`.
[[noreturn]] void quitPath(int code);

}  // namespace vedrik
