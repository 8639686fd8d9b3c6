// vedrik-frame-times: ms per frame of one engine on one thread, per mode, as
// one CSV line each. The same source is built natively and for node, so that
// the web build's times and the native build's come from the same loop
// (scripts/web-bench.sh runs both and puts them side by side).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/render_modes.h"
#include "flavours/flavours.h"
#include "import/model_loader.h"

using namespace vedrik;

namespace {

constexpr const char* Usage =
    "usage: vedrik-frame-times --model FILE [--flavour F] [--modes A-B] [--frames N] [--zoom K]\n"
    "                          [--rest MS]\n"
    "Renders every mode from A to B (default 0-12) on one thread, N frames each (default 100)\n"
    "after 10 unmeasured ones, at K zoom-ins (F3, default 0), resting MS ms before each measured\n"
    "frame (default 0: back to back; a page draws one frame per display frame, some 15 ms\n"
    "apart), and prints per mode a CSV line flavour,mode,median_ms,mean_ms,min_ms.\n";

// Returns the exit status instead of exiting, so main can write "return fail(...)". The text goes
// to stderr, which leaves stdout to the CSV lines.
int fail(const std::string& line) {
    std::fprintf(stderr, "vedrik-frame-times: %s\n%s", line.c_str(), Usage);
    return 2;
}

// The steady clock does not jump when the system time is set, so a difference is never negative.
double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string model, flavour;
    int first = 0, last = RenderModeCount - 1, frames = 100, zoom = 0, rest = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Null at the last argument. --help is tested before that matters, since it needs no
        // value.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (!value) return fail(a + " needs a value");
        ++i;
        if (a == "--model") model = value;
        else if (a == "--flavour") flavour = value;
        else if (a == "--frames") frames = std::atoi(value);
        else if (a == "--zoom") zoom = std::atoi(value);
        else if (a == "--rest") rest = std::atoi(value);
        else if (a == "--modes") {
            // "3-7" fills both ends. For "5" sscanf reads one number only, and the range becomes 5
            // to 5.
            if (std::sscanf(value, "%d-%d", &first, &last) != 2) first = last = std::atoi(value);
        } else return fail("unknown option " + a);
    }
    if (model.empty()) return fail("--model is needed");
    // At least one frame is needed for the division and the sorted[0] below. atoi gives 0 for text
    // without a number, so such a frame count is refused here too. The mode bounds matter because
    // the loop casts to RenderMode unchecked.
    if (frames < 1 || rest < 0 || first < 0 || last >= RenderModeCount || first > last) return fail("bad --frames, --rest or --modes");
    const EngineApi* engine = flavour.empty() ? &bestEngine() : engineByOption(flavour);
    if (!engine || !flavourSupported(engine->flavour)) return fail("no engine " + flavour + " here");

    // Has to live until main ends, as the engine may read the model bytes again after the start.
    ModelFile file = readModelFile(model, ModelFormats::Only3ds);
    if (!file.ok()) return fail(file.line);
    const ExtractResult loaded = engine->startEngine(file.bytes.get(), file.size);
    if (!loaded.ok()) return fail(model + ": " + loaded.message);
    for (int z = 0; z < zoom; ++z) engine->zoomIn();

    std::vector<double> times(static_cast<size_t>(frames));
    for (int m = first; m <= last; ++m) {
        // Only the mode is set; nothing else in the view is reset, so what renderAndAdvance moved
        // on carries over. With 100 frames, the second mode starts after 110 calls.
        engine->writable.view->renderMode = RenderMode(m);
        for (int w = 0; w < 10; ++w) engine->renderAndAdvance();
        for (double& t : times) {
            // The rest comes before the clock is read, so neither it nor any oversleeping counts.
            if (rest > 0) std::this_thread::sleep_for(std::chrono::milliseconds(rest));
            const auto start = std::chrono::steady_clock::now();
            engine->renderAndAdvance();
            t = msSince(start);
        }
        double sum = 0;
        for (double t : times) sum += t;
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        // The median is the upper middle value, not an average of two: with 100 frames it is
        // sorted[50], the 51st smallest.
        std::printf("%s,%d,%.4f,%.4f,%.4f\n", engine->name, m, sorted[sorted.size() / 2], sum / frames, sorted[0]);
        // Lets a reader on a pipe see each mode as soon as it is done.
        std::fflush(stdout);
    }
    return 0;
}
