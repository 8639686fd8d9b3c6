// The desktop's loop: the window, then one turn of the test bed per pass, at
// most one window event between two frames.
#include <cstdio>
#include <cstdlib>

#include "app/desktop/command_line.h"
#include "app/desktop/desktop_shell.h"
#include "app/desktop/ending_signals.h"
#include "app/desktop/platform.h"
#include "app/testbed/test_bed.h"

namespace vedrik {

namespace {

// Releases the window and ends the process with `code`.
[[noreturn]] void quitPath(int code) {
    platform::destroyWindow();
    std::fflush(stdout);
    std::exit(code);
}

}  // namespace

void runProgram(const char* program, const EngineApi& engine, std::span<const EngineApi* const> held,
                const ShellOptions& options) {
    DesktopShell shell;
    TestBedOptions bedOptions;
    if (options.modelPath) bedOptions.modelPath = options.modelPath;
    bedOptions.showFps = options.showFps;
    bedOptions.simplify = options.simplify;
    TestBed bed(shell, held, engine, bedOptions);

    std::string error;
    if (!bed.setThreads(options.threads, error)) {
        std::fprintf(stderr, "cannot draw on %d threads: %s\n", options.threads, error.c_str());
        std::exit(1);
    }
    if (options.showFps && options.threads > 1) std::printf("drawing on %d threads\n", options.threads);

    platform::endOnSignals();
    int largestScale = 0;
    if (!platform::createWindow(bed.title().c_str(), options.scale, error, largestScale)) {
        if (largestScale > 0) {
            std::fprintf(stderr, "%s: --scale %d: %s; the largest scale that fits is %d\n", program, options.scale,
                         error.c_str(), largestScale);
            std::exit(2);
        }
        std::fprintf(stderr, "cannot open a window: %s; run it in a desktop session or under xvfb-run\n",
                     error.c_str());
        std::exit(1);
    }
    bed.start();
    if (bed.finished()) quitPath(bed.exitCode());

    // Keys pressed while the chooser was open, or during start-up, are dropped.
    platform::dropKeyEvents();
    Event event;
    bool hasEvent = false;
    for (;;) {
        const TurnResult turn = hasEvent ? bed.turn({&event, 1}) : bed.turn({});
        if (turn.finished) quitPath(bed.exitCode());
        // Paused, the loop waits for an event instead of drawing.
        hasEvent = turn.waitMs > 0 ? platform::waitEvent(event, turn.waitMs) : platform::pollEvent(event);
    }
}

}  // namespace vedrik
