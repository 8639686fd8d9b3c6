// vedrik-bench: the median time per frame of renderFrame, and of the clear
// alone, for every mode and flavour, with the depth-test passes of each mode
// and the machine's floor for the same work; and the scaling table, the best
// flavour at several thread counts beside the floor at each. See --help.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_options.h"
#include "core/render_modes.h"
#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "flavours/thread_count.h"
#include "import/model_loader.h"
#include "machine_floor.h"
#include "other_load.h"
#include "pass_counter.h"

using namespace vedrik;
using namespace vedrik::bench;

namespace {

constexpr uint32_t FramesPerTurn = 256;

struct Cell {  // one mode in one flavour
    double renderMs = 0, clearMs = 0;
    double drawnPerFrame = 0;    // depth-test passes; lit dots in mode 0
    double coveredPerFrame = 0;  // pixels drawn at least once
};

struct Row {  // one mode of one model at one zoom
    int mode = 0;
    double floorMs = 0;
    std::vector<Cell> cells;  // one per engine
};

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename F>
double timeMs(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Frame i of n, spread evenly over one turn.
uint32_t frameAt(int i, int n) {
    return n >= int(FramesPerTurn) ? uint32_t(i) % FramesPerTurn : uint32_t(int64_t(i) * FramesPerTurn / n);
}

std::string modeName(int mode) {
    std::string s = modeRow(RenderMode(mode)).caption;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

long litPixels(const EngineApi& e) {
    long n = 0;
    for (int i = 0; i < FramePixels; ++i) n += e.frameBuffer[i] != 0;
    return n;
}

// Puts the engine at the start-up zoom pressed `zoom` times and in `mode`.
void prepare(const EngineApi& e, float startScale, int zoom, int mode) {
    e.writable.view->projectionScale = startScale;
    for (int i = 0; i < zoom; ++i) e.zoomIn();
    while (e.view->renderMode != mode) e.nextMode();
    if (e.view->trailEffect) e.toggleTrail();
}

// Sets the engine's workers, or ends the run with the engine's reason.
void useThreads(const EngineApi& e, int threads) {
    std::string error;
    if (!e.setWorkers(threads, error)) {
        std::fprintf(stderr, "vedrik-bench: %s cannot draw on %d threads: %s\n", e.name, threads, error.c_str());
        std::exit(1);
    }
}

// The median frame time over the run's frames after the warm-up, on the
// engine's current threads.
double timeRenders(const EngineApi& e, const BenchOptions& o) {
    for (int i = 0; i < o.warmup; ++i) {
        e.writable.view->frameCounter = frameAt(i, o.frames);
        e.renderFrame();
    }
    std::vector<double> times(o.frames);
    for (int i = 0; i < o.frames; ++i) {
        e.writable.view->frameCounter = frameAt(i, o.frames);
        times[i] = timeMs(e.renderFrame);
    }
    return median(times);
}

// The same, then the median time of the clear alone.
void timeFrames(const EngineApi& e, const BenchOptions& o, Cell& c) {
    c.renderMs = timeRenders(e, o);
    std::vector<double> times(o.frames);
    for (int i = 0; i < o.frames; ++i) times[i] = timeMs(e.clearFrame);
    c.clearMs = median(times);
}

// Counting pass, untimed: the same frames again, each face watched
// (renderFrameObserved draws on one thread, the faces one after the other).
void countPasses(const EngineApi& e, int mode, const BenchOptions& o, Cell& c) {
    static passes::PassCounter counter;
    double drawn = 0, covered = 0;
    for (int i = 0; i < o.frames; ++i) {
        e.writable.view->frameCounter = frameAt(i, o.frames);
        if (mode == mode::Dots) {
            e.renderFrame();
            const long lit = litPixels(e);
            drawn += double(lit);
            covered += double(lit);
        } else {
            drawn += double(counter.renderCounting(e));
            covered += double(passes::coveredPixels(e));
        }
    }
    c.drawnPerFrame = drawn / o.frames;
    c.coveredPerFrame = covered / o.frames;
}

Cell measure(const EngineApi& e, int mode, const BenchOptions& o) {
    Cell c;
    timeFrames(e, o, c);
    countPasses(e, mode, o, c);
    return c;
}

double fps(double ms) { return ms > 0 ? 1000.0 / ms : 0; }
double megapixelsPerSecond(const Cell& c) { return c.renderMs > 0 ? c.drawnPerFrame / c.renderMs / 1000.0 : 0; }

void printBlock(const std::string& title, const std::vector<const EngineApi*>& engines, const std::vector<Row>& rows) {
    std::printf("\n== %s ==\n", title.c_str());
    std::printf("%-38s", "renderFrame, median ms per frame (FPS)");
    for (const EngineApi* e : engines) std::printf(" %17s", e->name);
    std::printf(" %9s %8s\n", "floor ms", "x floor");
    for (const Row& r : rows) {
        std::printf("%2d %-35.35s", r.mode, modeName(r.mode).c_str());
        double best = 0;
        for (const Cell& c : r.cells) {
            std::printf(" %8.3f (%6.0f)", c.renderMs, fps(c.renderMs));
            if (best == 0 || c.renderMs < best) best = c.renderMs;
        }
        std::printf(" %9.3f %8.2f\n", r.floorMs, r.floorMs > 0 ? best / r.floorMs : 0);
    }
    std::printf("%-38s", "clearFrame alone, median ms");
    for (const EngineApi* e : engines) std::printf(" %17s", e->name);
    std::printf("\n");
    for (const Row& r : rows) {
        std::printf("%2d %-35.35s", r.mode, modeName(r.mode).c_str());
        for (const Cell& c : r.cells) std::printf(" %17.3f", c.clearMs);
        std::printf("\n");
    }
    std::printf("%-38s %10s %10s", "depth-test passes, Mpixel/s", "passes", "covered");
    for (const EngineApi* e : engines) std::printf(" %10s", e->name);
    std::printf("\n");
    for (const Row& r : rows) {
        std::printf("%2d %-35.35s %10.0f %10.0f", r.mode, modeName(r.mode).c_str(),
                    r.cells.empty() ? 0.0 : r.cells.front().drawnPerFrame,
                    r.cells.empty() ? 0.0 : r.cells.front().coveredPerFrame);
        for (const Cell& c : r.cells) std::printf(" %10.1f", megapixelsPerSecond(c));
        std::printf("\n");
    }
    std::fflush(stdout);
}

std::vector<const EngineApi*> chosenEngines(const BenchOptions& o) {
    std::vector<const EngineApi*> engines;
    if (o.flavours.empty()) {
        for (const EngineApi* e : allEngines())
            if (flavourSupported(e->flavour)) engines.push_back(e);
        return engines;
    }
    for (const std::string& name : o.flavours) {
        const EngineApi* e = engineByOption(name);
        if (!e) {
            std::fprintf(stderr, "vedrik-bench: unknown flavour %s\n", name.c_str());
            std::exit(2);
        }
        if (!flavourSupported(e->flavour)) {
            std::fprintf(stderr, "vedrik-bench: this processor cannot run %s, skipped\n", e->name);
            continue;
        }
        engines.push_back(e);
    }
    return engines;
}

// The most capable of the chosen flavours.
const EngineApi& bestOf(const std::vector<const EngineApi*>& engines) {
    const EngineApi* best = engines.front();
    for (const EngineApi* e : engines)
        if (e->flavour > best->flavour) best = e;
    return *best;
}

// Starts every engine on the model; false, with a message, when the model
// cannot be read or the engines refuse it.
bool startModel(const BenchModel& model, const std::vector<const EngineApi*>& engines) {
    // The engines read the model bytes again on F2, so they stay alive to the end.
    static std::vector<ModelFile> kept;
    if (!model.path.empty()) {
        kept.push_back(readModelFile(model.path, ModelFormats::Only3ds));
        if (!kept.back().ok()) {
            std::fprintf(stderr, "vedrik-bench: %s (skipped)\n", kept.back().line.c_str());
            return false;
        }
    }
    for (const EngineApi* e : engines) {
        if (model.path.empty()) {
            e->startEngineBuiltIn();
            continue;
        }
        const ExtractResult r = e->startEngine(kept.back().bytes.get(), kept.back().size);
        if (!r.ok()) {
            std::fprintf(stderr, "vedrik-bench: %s: %s, skipped\n", model.path.c_str(), r.message);
            return false;
        }
    }
    return true;
}

std::string blockTitle(const BenchModel& model, const EngineApi& e, int zoom, float scale) {
    char title[256];
    std::snprintf(title, sizeof title, "%s: %u vertices, %u faces; F3 x %d (scale %.1f)", model.name.c_str(),
                  unsigned(e.mesh->vertexCount), unsigned(e.mesh->faceCount), zoom, double(scale));
    return title;
}

std::string threadsPhrase(int threads) { return std::to_string(threads) + (threads == 1 ? " thread" : " threads"); }

std::FILE* openCsv(const std::string& path, const char* header) {
    if (path.empty()) return nullptr;
    std::FILE* csv = std::fopen(path.c_str(), "w");
    if (!csv) {
        std::fprintf(stderr, "vedrik-bench: cannot write %s\n", path.c_str());
        std::exit(2);
    }
    std::fputs(header, csv);
    return csv;
}

// Every mode in every chosen flavour, on o.threads threads.
void flavourTable(const std::vector<const EngineApi*>& engines, const BenchOptions& o) {
    std::FILE* csv = openCsv(o.csv, "model,zoom,scale,mode,name,flavour,threads,frames,render_ms,fps,clear_ms,"
                                    "passes_per_frame,covered_px_per_frame,mpixel_per_s,floor_ms,x_floor\n");
    std::printf("vedrik-bench: %d frames per mode and flavour over one turn, medians, on %s\n", o.frames,
                threadsPhrase(o.threads).c_str());
    for (const BenchModel& model : o.models) {
        if (!startModel(model, engines)) continue;
        for (const EngineApi* e : engines) useThreads(*e, o.threads);
        const float startScale = engines.front()->view->projectionScale;

        for (int zoom : o.zooms) {
            std::vector<Row> rows;
            float scale = startScale;
            for (int mode : o.modes) {
                Row row;
                row.mode = mode;
                for (const EngineApi* e : engines) {
                    prepare(*e, startScale, zoom, mode);
                    scale = e->view->projectionScale;
                    row.cells.push_back(measure(*e, mode, o));
                }
                const Cell& counted = row.cells.front();
                row.floorMs = machineFloorMs(FloorWork{std::llround(counted.coveredPerFrame),
                                                       std::llround(counted.drawnPerFrame), mode != mode::Dots},
                                             o.threads);
                rows.push_back(row);
                for (size_t k = 0; csv && k < engines.size(); ++k) {
                    const Cell& c = row.cells[k];
                    std::fprintf(csv, "%s,%d,%.6g,%d,\"%s\",%s,%d,%d,%.6f,%.3f,%.6f,%.1f,%.1f,%.3f,%.6f,%.4f\n",
                                 model.name.c_str(), zoom, double(scale), mode, modeName(mode).c_str(),
                                 engines[k]->name, o.threads, o.frames, c.renderMs, fps(c.renderMs), c.clearMs,
                                 c.drawnPerFrame, c.coveredPerFrame, megapixelsPerSecond(c), row.floorMs,
                                 row.floorMs > 0 ? c.renderMs / row.floorMs : 0.0);
                }
            }
            std::string title = blockTitle(model, *engines.front(), zoom, scale);
            if (o.threads > 1) title += "; " + threadsPhrase(o.threads);
            printBlock(title, engines, rows);
        }
    }
    if (csv) std::fclose(csv);
}

struct ScalingRow {  // one mode at every thread count
    int mode = 0;
    double passes = 0;  // depth-test passes per frame; lit dots in mode 0
    double covered = 0; // pixels drawn at least once per frame
    std::vector<double> renderMs, floorMs;  // one per thread count
    double othersBusy = 0;  // processors' worth of other work while it was timed
};

// A speed-up below this is a mode slower on more threads than on one; the
// 5 % allowed below 1 is the spread of a mode drawn on one thread whatever
// the count (the dots and the lines) on a quiet machine.
constexpr double SlowerSpeedUp = 0.95;

// The lines under a scaling table that say where it cannot be taken as it
// stands: a mode slower on more threads than on one, and other work that
// kept the machine busy while it was timed (scripts/plot-bench.sh puts the
// same warnings on the chart).
void printScalingWarnings(const std::vector<int>& counts, const std::vector<ScalingRow>& rows) {
    std::string slower = "warning: slower on more threads than on one (speed-up below 0.95):";
    const size_t bare = slower.size();
    size_t lineStart = 0;
    double busiest = 0;
    for (const ScalingRow& r : rows) {
        for (size_t k = 1; k < counts.size(); ++k) {
            const double speedUp = r.renderMs[k] > 0 ? r.renderMs[0] / r.renderMs[k] : 0;
            if (speedUp >= SlowerSpeedUp) continue;
            char cell[64];
            std::snprintf(cell, sizeof cell, "%s mode %d on %d (x %.2f)", slower.size() > bare ? "," : "", r.mode,
                          counts[k], speedUp);
            if (slower.size() - lineStart + std::strlen(cell) > 110) {
                slower += "\n        ";
                lineStart = slower.size() - 8;
            }
            slower += cell;
        }
        busiest = std::max(busiest, r.othersBusy);
    }
    if (slower.size() > bare) std::printf("%s\n", slower.c_str());
    if (machineUnderLoad(busiest, processorsAvailable()))
        std::printf("warning: the machine was under load: other work kept up to %.1f of %d processors busy while "
                    "this table was timed\n",
                    busiest, processorsAvailable());
}

void printScaling(const std::string& title, const std::vector<int>& counts, const std::vector<ScalingRow>& rows) {
    std::printf("\n== %s ==\n", title.c_str());
    std::printf("%-27s %9s", "median ms per frame", "");
    for (int n : counts) std::printf(" | %-20s", threadsPhrase(n).c_str());
    std::printf("\n%-27s %9s", "mode", "passes");
    for (size_t k = 0; k < counts.size(); ++k) std::printf(" | %7s %5s %6s", "ms", "x", "floor");
    std::printf("\n");
    for (const ScalingRow& r : rows) {
        std::printf("%2d %-24.24s %9.0f", r.mode, modeName(r.mode).c_str(), r.passes);
        for (size_t k = 0; k < counts.size(); ++k) {
            const double speedUp = r.renderMs[k] > 0 ? r.renderMs[0] / r.renderMs[k] : 0;
            std::printf(" | %7.3f %5.2f %6.3f", r.renderMs[k], speedUp, r.floorMs[k]);
        }
        std::printf("\n");
    }
    printScalingWarnings(counts, rows);
    std::fflush(stdout);
}

// Every thread count in one run of consecutive frames after the warm-up,
// then its floor. Taking the counts in turn in short chunks instead would
// spread a slow spell of a shared machine over all of them, but each change
// of count starts new threads, and the frames right after it measure their
// placement more than the frame.
void timeEachCount(const EngineApi& e, const std::vector<int>& counts, const BenchOptions& o, ScalingRow& row) {
    for (int n : counts) {
        useThreads(e, n);
        row.renderMs.push_back(timeRenders(e, o));
        row.floorMs.push_back(
            machineFloorMs(FloorWork{std::llround(row.covered), std::llround(row.passes), row.mode != mode::Dots}, n));
    }
}

// The best flavour in every mode at every thread count of o.scalingThreads.
void scalingTable(const EngineApi& e, const BenchOptions& o) {
    std::FILE* csv = openCsv(o.scalingCsv, "model,zoom,scale,mode,name,flavour,threads,frames,render_ms,speed_up,"
                                           "passes_per_frame,floor_ms,floor_speed_up,others_busy,processors\n");
    const std::vector<int>& counts = o.scalingThreads;
    std::printf("\nvedrik-bench scaling: %s, %d frames per mode and thread count, medians; x is the speed-up over\n"
                "one thread, floor the machine's floor in ms on as many threads (%d processors available)\n",
                e.name, o.frames, processorsAvailable());
    for (const BenchModel& model : o.models) {
        if (!startModel(model, {&e})) continue;
        useThreads(e, 1);
        const float startScale = e.view->projectionScale;
        for (int zoom : o.scalingZooms) {
            std::vector<ScalingRow> rows;
            float scale = startScale;
            for (int mode : o.modes) {
                ScalingRow row;
                row.mode = mode;
                prepare(e, startScale, zoom, mode);
                scale = e.view->projectionScale;
                Cell counted;
                countPasses(e, mode, o, counted);
                row.passes = counted.drawnPerFrame;
                row.covered = counted.coveredPerFrame;
                const OtherLoad load;
                timeEachCount(e, counts, o, row);
                row.othersBusy = load.processorsBusy();
                useThreads(e, 1);
                for (size_t k = 0; csv && k < counts.size(); ++k) {
                    std::fprintf(csv, "%s,%d,%.6g,%d,\"%s\",%s,%d,%d,%.6f,%.4f,%.1f,%.6f,%.4f,%.2f,%d\n",
                                 model.name.c_str(), zoom, double(scale), mode, modeName(mode).c_str(), e.name,
                                 counts[k], o.frames, row.renderMs[k],
                                 row.renderMs[k] > 0 ? row.renderMs[0] / row.renderMs[k] : 0.0, row.passes,
                                 row.floorMs[k], row.floorMs[k] > 0 ? row.floorMs[0] / row.floorMs[k] : 0.0,
                                 row.othersBusy, processorsAvailable());
                }
                rows.push_back(std::move(row));
            }
            printScaling(blockTitle(model, e, zoom, scale) + "; " + e.name, counts, rows);
        }
    }
    if (csv) std::fclose(csv);
}

}  // namespace

int main(int argc, char** argv) {
    const BenchOptions o = parseBenchOptions(argc, argv);
    const std::vector<const EngineApi*> engines = chosenEngines(o);
    if (engines.empty()) {
        std::fprintf(stderr, "vedrik-bench: no flavour to run\n");
        return 2;
    }
    if (o.flavourTable) flavourTable(engines, o);
    if (o.scaling) scalingTable(bestOf(engines), o);
    return 0;
}
