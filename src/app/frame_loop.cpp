#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "app/platform/platform.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "core/render_modes.h"
#include "core/surface_layout.h"

namespace vedrik {

namespace {

bool quitMessage = false;
int quitCode = 0;

double secondsNow() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The --fps report: frames counted over about five seconds.
struct FrameRate {
    bool on = false;
    double since = 0;
    long frames = 0;
    void frameDone() {
        if (!on) return;
        ++frames;
        double elapsed = secondsNow() - since;
        if (elapsed < 5.0) return;
        std::printf("%ld frames in %.1f seconds = %.1f FPS\n", frames, elapsed, double(frames) / elapsed);
        std::fflush(stdout);
        frames = 0;
        since += elapsed;
    }
};

}  // namespace

void postQuitMessage(int code) {
    quitMessage = true;
    quitCode = code;
}

bool quitPosted() { return quitMessage; }

void quitPath(int code) {
    platform::destroyWindow();
    std::fflush(stdout);
    std::exit(code);
}

void runFrameLoop() {
    // Keys pressed while the dialog was open, or during start-up, are dropped.
    platform::dropKeyEvents();
    acceptKeys(true);
    FrameRate rate{startOptions().showFps, secondsNow(), 0};
    const EngineApi& e = engine();
    for (;;) {
        e.renderAndAdvance();  // render, then frameCounter = (frameCounter + 1) & 255
        platform::present(e.frameBuffer, FrameWidth, FrameHeight, 0, platform::StripHeight, platform::ClientWidth,
                          platform::ClientHeight);
        platform::drawText(10, 10, modeRow(viewState().renderMode).caption, ModeCaptionLength);
        rate.frameDone();

        // At most one message per frame; the quit message ends the loop.
        if (quitMessage) quitPath(quitCode);
        platform::Event event;
        if (platform::pollEvent(event)) windowProc(event);
    }
}

}  // namespace vedrik
