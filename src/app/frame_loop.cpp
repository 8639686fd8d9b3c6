#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/difference_view.h"
#include "app/flavour_switch.h"
#include "app/loop_state.h"
#include "app/numbers_line.h"
#include "app/platform/platform.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "core/render_modes.h"
#include "core/surface_layout.h"

namespace vedrik {

namespace {

bool quitMessage = false;
int quitCode = 0;
LoopState loop;

// How long a notice stays, and how often the numbers line is redrawn.
constexpr double NoticeSeconds = 4.0;
constexpr double NumbersEverySeconds = 0.25;
// While paused the loop sleeps in the window system until an event comes,
// waking at most this often.
constexpr int PausedWaitMs = 500;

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

// The numbers line's place: the caption strip right of the 36 cells of the
// mode name, up to 10 pixels from the right edge.
struct NumbersPlace {
    int left = 0;
    bool drawn = false;  // something is shown there
    double drawnAt = -1;
};
NumbersPlace numbersPlace;

void paintStripPart(int left) {
    const int w = platform::ClientWidth - left;
    if (loop.stripBlack)
        platform::fillBlack(left, 0, w, platform::StripHeight);
    else
        platform::fillBackground(left, 0, w, platform::StripHeight);
}

std::string numbersText() {
    const EngineApi& e = engine();
    Numbers n;
    n.drawMs = loop.times.meanDrawMs();
    n.framesPerSecond = loop.times.framesPerSecond();
    n.flavour = e.name;
    n.threads = e.workers();
    n.faces = e.mesh->faceCount;
    if (loop.differenceShown) {
        n.differingPixels = loop.differingPixels;
        n.reference = "SSE3";
    }
    return numbersLine(n);
}

// Redraws the numbers line (or the notice in its place) when it is due.
void updateNumbersLine(double now) {
    NumbersPlace& place = numbersPlace;
    if (place.left == 0) place.left = 10 + platform::textWidth(std::string(ModeCaptionLength, ' ')) + 16;
    if (!loop.notice.empty() && now >= loop.noticeUntil) {
        loop.notice.clear();
        loop.numbersDirty = true;
    }
    const bool wanted = loop.numbersShown || !loop.notice.empty();
    if (!wanted) {
        if (place.drawn) paintStripPart(place.left);
        place.drawn = false;
        loop.numbersDirty = false;
        return;
    }
    if (!loop.numbersDirty && place.drawn && now - place.drawnAt < NumbersEverySeconds) return;
    if (!loop.numbersDirty && place.drawn && loop.paused) return;
    const std::string text = loop.notice.empty() ? numbersText() : loop.notice;
    paintStripPart(place.left);
    const int width = platform::textWidth(text);
    platform::drawText(std::max(place.left, platform::ClientWidth - 10 - width), 10, text.c_str(), int(text.size()));
    place.drawn = true;
    place.drawnAt = now;
    loop.numbersDirty = false;
}

// The frame buffer, or the difference view's picture, in the image area; the
// mode name after it.
void showFrame() {
    const uint32_t* pixels = loop.differenceShown ? loop.differenceImage.data() : engine().frameBuffer;
    platform::present(pixels, FrameWidth, FrameHeight, 0, platform::StripHeight, platform::ClientWidth,
                      platform::ClientHeight);
    platform::drawText(10, 10, modeRow(viewState().renderMode).caption, ModeCaptionLength);
}

void copySurfaces(const EngineApi& e, std::vector<uint32_t>& frame, std::vector<uint32_t>& depth) {
    frame.assign(e.frameBuffer, e.frameBuffer + FramePixels);
    depth.assign(e.depthBuffer, e.depthBuffer + FramePixels);
}

// Draws the next frame, or the paused one again, and shows it.
void drawFrame(double& lastShown) {
    const EngineApi& e = engine();
    ViewState& view = viewState();
    if (loop.paused && loop.redrawAsked && !loop.stepAsked) {
        // The paused frame again, from the surfaces it was drawn on, for
        // the state the keys left.
        e.loadSurfaces(loop.startFrame.data(), loop.startDepth.data());
        view.frameCounter = loop.shownCounter;
    } else if (loop.paused || loop.pauseAsked) {
        // A frame that stays on screen: the surfaces it starts from are kept
        // for drawing it again.
        copySurfaces(e, loop.startFrame, loop.startDepth);
    }
    loop.shownCounter = view.frameCounter;

    // The difference view's engine takes the state this frame starts from.
    const EngineApi* reference = loop.differenceShown ? differenceReference() : nullptr;
    if (reference) reference->adoptState(e);

    const double start = secondsNow();
    e.renderAndAdvance();  // render, then frameCounter = (frameCounter + 1) & 255
    const double drawn = secondsNow();
    loop.times.add(drawn - start, loop.paused || lastShown < 0 ? -1.0 : drawn - lastShown);

    if (loop.differenceShown) {
        if (reference) reference->renderFrame();
        loop.differenceImage.resize(FramePixels);
        const EngineApi& other = reference ? *reference : e;
        loop.differingPixels = differenceView({e.frameBuffer, e.depthBuffer}, {other.frameBuffer, other.depthBuffer},
                                              loop.differenceImage.data(), FramePixels);
    }

    if (loop.pauseAsked) {
        loop.paused = true;
        loop.pauseAsked = false;
        loop.numbersDirty = true;
    }
    loop.stepAsked = loop.redrawAsked = false;
    showFrame();
    lastShown = loop.paused ? -1.0 : secondsNow();
}

}  // namespace

LoopState& loopState() { return loop; }

double secondsNow() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void showNotice(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    loop.notice = text;
    loop.noticeUntil = secondsNow() + NoticeSeconds;
    loop.numbersDirty = true;
}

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
    double lastShown = -1;
    for (;;) {
        if (loop.wantsFrame()) {
            drawFrame(lastShown);
            rate.frameDone();
        } else if (loop.showAgainAsked) {
            showFrame();
        }
        loop.showAgainAsked = false;
        updateNumbersLine(secondsNow());

        // At most one message per frame; the quit message ends the loop.
        // Paused, the loop waits for one instead of drawing.
        if (quitMessage) quitPath(quitCode);
        platform::Event event;
        const bool waiting = !loop.wantsFrame() && !loop.showAgainAsked;
        int waitMs = PausedWaitMs;
        if (!loop.notice.empty()) waitMs = std::clamp(int((loop.noticeUntil - secondsNow()) * 1000) + 1, 1, waitMs);
        if (waiting ? platform::waitEvent(event, waitMs) : platform::pollEvent(event)) windowProc(event);
    }
}

}  // namespace vedrik
