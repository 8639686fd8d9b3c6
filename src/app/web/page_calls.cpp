/*
 * Runs a TestBed behind exported C functions that share one Page. Keys, drops and repaints only
 * join a queue, and vedrik_page_turn later hands them to the bed, while answers to boxes go
 * straight to the shell. The functions that read the bed's state give a fixed fallback while there
 * is no bed, so the page may call them before vedrik_page_start.
 */
#include "app/web/page_calls.h"

#include <emscripten/emscripten.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/testbed/test_bed.h"
#include "app/web/web_shell.h"
#include "flavours/flavours.h"

using namespace vedrik;

namespace {

// The bed is built from shell and held, so it is declared after them and destroyed before them.
// The three strings own the text behind the char pointers returned to the page.
struct Page {
    WebShell shell;
    std::vector<const EngineApi*> held;  // the flavours this module runs, SSE2 first
    std::unique_ptr<TestBed> bed;
    std::deque<Event> events;
    std::string message, title, flavours;
};

Page& page() {
    static Page p;
    return p;
}

void queue(EventKind kind, int virtualKey = 0, std::string path = {}) {
    Event e;
    e.kind = kind;
    e.virtualKey = virtualKey;
    e.path = std::move(path);
    page().events.push_back(std::move(e));
}

}  // namespace

extern "C" {

// The bed exists after this call only if a start has succeeded: a refused thread count destroys it
// again, and the queries fall back to their values for no bed.
EMSCRIPTEN_KEEPALIVE int vedrik_page_start(const char* modelPath, int seed, int pauseAt, int threads,
                                           int mostThreads, const char* threadsNote) {
    Page& p = page();
    if (p.bed) {
        p.message = "the test bed has started already";
        return 0;
    }
    for (const EngineApi* e : allEngines())
        if (flavourSupported(e->flavour)) p.held.push_back(e);
    TestBedOptions options;
    options.modelPath = modelPath ? modelPath : "";
    // A seed outside 0 to 65535, such as -1 or 70000, leaves tabSeed at its default instead of
    // being cut to 16 bits.
    if (seed >= 0 && seed <= 65535) options.tabSeed = uint16_t(seed);
    options.pauseAtFrame = pauseAt > 0 ? uint32_t(pauseAt) : 0;
    options.mostThreads = mostThreads;
    options.threadsNote = threadsNote ? threadsNote : "";
    options.browserKeys = true;
    p.bed = std::make_unique<TestBed>(p.shell, p.held, bestEngine(), options);
    std::string error;
    // One thread needs no call; any other count, 0 included, goes to setThreads, which may refuse
    // it with a reason.
    if (threads != 1 && !p.bed->setThreads(threads, error)) {
        p.message = "cannot draw on " + std::to_string(threads) + " threads: " + error;
        p.bed.reset();
        return 0;
    }
    p.shell.setTitle(p.bed->title());
    p.bed->start();
    return 1;
}

EMSCRIPTEN_KEEPALIVE const char* vedrik_page_message() { return page().message.c_str(); }

EMSCRIPTEN_KEEPALIVE void vedrik_page_key(int virtualKey) { queue(EventKind::KeyDown, virtualKey); }
EMSCRIPTEN_KEEPALIVE void vedrik_page_drop_begin() { queue(EventKind::DropBegin); }
EMSCRIPTEN_KEEPALIVE void vedrik_page_drop_file(const char* path) { queue(EventKind::DropFile, 0, path ? path : ""); }
EMSCRIPTEN_KEEPALIVE void vedrik_page_drop_complete() { queue(EventKind::DropComplete); }
EMSCRIPTEN_KEEPALIVE void vedrik_page_repaint() { queue(EventKind::Repaint); }

EMSCRIPTEN_KEEPALIVE int vedrik_page_turn() {
    Page& p = page();
    if (!p.bed) return -1;
    // One key a turn, each followed by a frame, as the window takes them; a
    // drop's events go together.
    std::vector<Event> now;
    // With DropBegin, DropFile, DropComplete and a key queued, the first turn takes the three drop
    // events and stops at DropComplete; the key waits for the second turn.
    while (!p.events.empty()) {
        now.push_back(std::move(p.events.front()));
        p.events.pop_front();
        const EventKind k = now.back().kind;
        if (k != EventKind::DropBegin && k != EventKind::DropFile) break;
    }
    // The bed is given a turn even when no event was queued.
    const TurnResult r = p.bed->turn(now);
    if (r.finished) return -1;
    // Events left in the queue override the bed's wait, so the next one is not held back for
    // waitMs.
    return p.events.empty() ? r.waitMs : 0;
}

// Without a bed the code is 1, so a failed start reads as a failure.
EMSCRIPTEN_KEEPALIVE int vedrik_page_exit_code() { return page().bed ? page().bed->exitCode() : 1; }

EMSCRIPTEN_KEEPALIVE void vedrik_page_chosen(int status, const char* path) {
    ChooseResult r;
    // Any status but 0 counts as cancelled.
    r.status = status == 0 ? ChooseStatus::Chosen : ChooseStatus::Cancelled;
    if (path) r.path = path;
    page().shell.answerChoose(r);
}

EMSCRIPTEN_KEEPALIVE void vedrik_page_message_closed() { page().shell.closeMessage(); }
EMSCRIPTEN_KEEPALIVE void vedrik_page_choice_made(int button) { page().shell.answerChoice(button); }

EMSCRIPTEN_KEEPALIVE const char* vedrik_page_title() {
    Page& p = page();
    // Copied into the page so that the returned pointer outlives this call; the next call may
    // invalidate it.
    p.title = p.bed ? p.bed->title() : "";
    return p.title.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vedrik_page_flavours() {
    Page& p = page();
    p.flavours.clear();
    for (const EngineApi* e : allEngines())
        if (flavourSupported(e->flavour)) p.flavours += (p.flavours.empty() ? "" : " ") + std::string(e->name);
    return p.flavours.c_str();
}

EMSCRIPTEN_KEEPALIVE const uint32_t* vedrik_page_frame() {
    return page().bed ? page().bed->engine().frameBuffer : nullptr;
}
EMSCRIPTEN_KEEPALIVE const uint32_t* vedrik_page_depth() {
    return page().bed ? page().bed->engine().depthBuffer : nullptr;
}
EMSCRIPTEN_KEEPALIVE int vedrik_page_mode() { return page().bed ? int(page().bed->engine().view->renderMode) : -1; }
EMSCRIPTEN_KEEPALIVE int vedrik_page_threads() { return page().bed ? page().bed->engine().workers() : 0; }
EMSCRIPTEN_KEEPALIVE int vedrik_page_counter() { return page().bed ? int(page().bed->pause().shownCounter()) : -1; }
EMSCRIPTEN_KEEPALIVE int vedrik_page_paused() { return page().bed && page().bed->pause().paused(); }
EMSCRIPTEN_KEEPALIVE int vedrik_page_running() { return page().bed && page().bed->running() && !page().bed->finished(); }
// Counts queued events of every kind, so a whole drop of one file adds three.
EMSCRIPTEN_KEEPALIVE int vedrik_page_pending() { return int(page().events.size()); }
EMSCRIPTEN_KEEPALIVE double vedrik_page_draw_ms() { return page().bed ? page().bed->times().meanDrawMs() : 0; }
EMSCRIPTEN_KEEPALIVE double vedrik_page_draw_median_ms() {
    return page().bed ? page().bed->times().medianDrawMs() : 0;
}

}  // extern "C"
