// vedrik-switch-bench: what a flavour switch and a paused redraw cost the
// window, per mode, against a steady frame of the same engine:
//   steady  renderAndAdvance, the frame counter held
//   switch  adoptState from another flavour's engine in the same state,
//           setWorkers to the count it has, renderAndAdvance
//   take    the switch as F6 does it: takeOver from the other engine (the
//           surfaces traded, the maps equal and so not copied), renderAndAdvance;
//           the other engine adopts the state back between repetitions, untimed
//   redraw  loadSurfaces of the surfaces before the frame, renderFrame
//   refill  a copy of both surfaces from saved ones and a clear of both
//           whole (memcpy and memset): what loadSurfaces and the next frame's
//           clear do besides drawing, and so the least a redraw adds
// Each the median of its repetitions, in milliseconds, with the ratio to the
// steady frame and, to show what the switch costs apart from drawing,
// adoptState and takeOver alone.
//
// The target of F6's switch and of the redraw: at most twice the steady
// frame, or the steady frame plus a refill where that is more. A redraw
// brings back 6.5 MB of surfaces and must then clear them whole (what they
// held says nothing of what this frame draws), which alone costs several
// times a frame that draws and clears little: mode 0's steady frame clears
// only its dots, in about a twentieth of a millisecond. There a plain
// ratio of 2 measures the memory's bandwidth, not the redraw, and no redraw
// from saved surfaces could meet it. The copying switch (adoptState) has no
// target: it is the way F6 does not take, shown for comparison.
//   vedrik-switch-bench [--repeat N] [--threads LIST] [MODEL.3ds]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "import/model_loader.h"

using namespace vedrik;

namespace {

constexpr uint32_t HeldCounter = 17;

void usage() {
    std::printf(
        "Usage: vedrik-switch-bench [--repeat N] [--threads LIST] [MODEL.3ds]\n"
        "Times the first frame after a flavour switch (adoptState from another flavour's engine,\n"
        "setWorkers to the same count, renderAndAdvance), the switch as F6 makes it (takeOver,\n"
        "renderAndAdvance) and a paused redraw (loadSurfaces,\n"
        "renderFrame) against a steady frame, in every mode, on the best flavour this processor\n"
        "runs, adopting from the SSE3 engine (SSE2 when the best is SSE3). Prints the medians in\n"
        "ms and the ratios to the steady frame. Target of F6's switch and the redraw: at most 2,\n"
        "or the steady frame plus a refill (a copy and a whole clear of both surfaces) where\n"
        "that is more; '!' marks one over it. The copying switch has no target.\n"
        "  --repeat N      repetitions of each measurement (default 40)\n"
        "  --threads LIST  drawing threads, comma-separated (default 1,4)\n"
        "  MODEL.3ds       the model (default: the build's sample model)\n");
}

template <class F>
double medianMs(int repeat, F&& step) {
    return medianMs(repeat, [] {}, step);
}

// The same with `prepare` run before each repetition, untimed.
template <class P, class F>
double medianMs(int repeat, P&& prepare, F&& step) {
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        prepare();
        const auto t0 = std::chrono::steady_clock::now();
        step();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

// The most F6's switch and the redraw may take: twice the steady frame, or
// the steady frame and a refill of the surfaces where that is more.
double targetMs(double steady, double refill) { return std::max(2 * steady, steady + refill); }

std::string ratioCell(double ms, double steady, double target) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f%s", ms / steady, ms > target ? "!" : "");
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 40;
    std::vector<int> threads = {1, 4};
    std::string path = std::string(VEDRIK_BINARY_DIR) + "/models/sample.3ds";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--threads" && i + 1 < argc) {
            threads.clear();
            for (const char* p = argv[++i]; *p;) {
                threads.push_back(std::max(1, std::atoi(p)));
                while (*p && *p != ',') ++p;
                if (*p) ++p;
            }
        } else if (!arg.empty() && arg[0] != '-') {
            path = arg;
        } else {
            std::fprintf(stderr, "vedrik-switch-bench: unknown option %s (see --help)\n", arg.c_str());
            return 2;
        }
    }
    const ModelFile model = readModelFile(path, ModelFormats::Only3ds);
    if (!model.ok()) {
        std::fprintf(stderr, "vedrik-switch-bench: %s\n", model.line.c_str());
        return 2;
    }
    const EngineApi& to = bestEngine();
    const EngineApi* from = engineByOption(to.flavour == SimdFlavour::SSE3 ? "sse2" : "sse3");
    if (&to == from) {
        std::fprintf(stderr, "vedrik-switch-bench: this processor runs one flavour only\n");
        return 2;
    }
    std::printf("Model: %s; switch from %s to %s; median of %d\n", path.c_str(), from->name, to.name, repeat);
    std::printf("%4s %7s %10s %10s %7s %10s %7s %10s %7s %10s %10s %10s %10s\n", "mode", "threads", "steady ms",
                "switch ms", "ratio", "take ms", "ratio", "redraw ms", "ratio", "refill ms", "target ms", "adopt ms",
                "takeOver ms");
    std::vector<uint32_t> frame(FramePixels), depth(FramePixels), frameCopy(FramePixels), depthCopy(FramePixels);
    std::string error;
    double worst = 0, worstCopy = 0, worstToTarget = 0;
    int overTarget = 0;
    for (int n : threads) {
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            for (const EngineApi* e : {from, &to}) {
                e->startEngine(model.bytes.get(), model.size);
                e->writable.view->renderMode = RenderMode(mode);
                e->writable.view->frameCounter = HeldCounter;
                e->renderFrame();
            }
            if (!to.setWorkers(n, error)) {
                std::fprintf(stderr, "vedrik-switch-bench: %s\n", error.c_str());
                return 2;
            }
            const double steady = medianMs(repeat, [&] {
                to.renderAndAdvance();
                to.writable.view->frameCounter = HeldCounter;
            });
            const double switched = medianMs(repeat, [&] {
                to.adoptState(*from);
                to.setWorkers(n, error);
                to.renderAndAdvance();
            });
            const double adopt = medianMs(repeat, [&] { to.adoptState(*from); });
            // The donor gets the state back as the engine switched to would
            // hand it on: its own maps' version, the surfaces it traded for.
            const auto handBack = [&] {
                from->adoptState(to);
                from->writable.view->frameCounter = HeldCounter;
            };
            const double taken = medianMs(repeat, handBack, [&] {
                to.takeOver(*from);
                if (to.workers() != n) to.setWorkers(n, error);
                to.renderAndAdvance();
            });
            const double takeOnly = medianMs(repeat, handBack, [&] { to.takeOver(*from); });
            std::memcpy(frame.data(), to.frameBuffer, FramePixels * 4);
            std::memcpy(depth.data(), to.depthBuffer, FramePixels * 4);
            const double redraw = medianMs(repeat, [&] {
                to.loadSurfaces(frame.data(), depth.data());
                to.renderFrame();
            });
            const double refill = medianMs(repeat, [&] {
                std::memcpy(frameCopy.data(), frame.data(), FramePixels * 4);
                std::memcpy(depthCopy.data(), depth.data(), FramePixels * 4);
                // The copy is not left out for the clear that follows it.
                asm volatile("" : : "r"(frameCopy.data()), "r"(depthCopy.data()) : "memory");
                std::memset(frameCopy.data(), 0, FramePixels * 4);
                std::memset(depthCopy.data(), 0xFF, FramePixels * 4);
                asm volatile("" : : "r"(frameCopy.data()), "r"(depthCopy.data()) : "memory");
            });
            const double target = targetMs(steady, refill);
            worst = std::max({worst, taken / steady, redraw / steady});
            worstCopy = std::max(worstCopy, switched / steady);
            worstToTarget = std::max({worstToTarget, taken / target, redraw / target});
            overTarget += (taken > target) + (redraw > target);
            std::printf("%4d %7d %10.3f %10.3f %7s %10.3f %7s %10.3f %7s %10.3f %10.3f %10.3f %10.3f\n", mode,
                        to.workers(), steady, switched, ratioCell(switched, steady, 1e300).c_str(), taken,
                        ratioCell(taken, steady, target).c_str(), redraw, ratioCell(redraw, steady, target).c_str(),
                        refill, target, adopt, takeOnly);
        }
    }
    to.setWorkers(1, error);
    std::printf("Worst ratio to the steady frame of F6's switch and the redraw: %.2f; of the copying switch (no "
                "target): %.2f\n",
                worst, worstCopy);
    std::printf("Against the target (twice the steady frame, or the steady frame plus a refill where that is more): "
                "worst %.2f of it, %d of %zu over\n",
                worstToTarget, overTarget, 2 * threads.size() * RenderModeCount);
    return 0;
}
