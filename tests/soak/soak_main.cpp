// Soak run: the sample model drawn frame after frame in all thirteen modes in
// turn, with F1, F2, F3, F4 and Tab pressed between frames in a fixed random
// order. Resident memory after the first 1000 frames and at the end must not
// differ by 1 MiB or more. Built with the sanitizers, it also shows that no
// frame writes outside its surfaces.
//
//   vedrik-soak --model FILE [--frames N | --seconds S] [--flavour sse2|sse3|sse4.1|avx]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/testbed/key_table.h"
#include "flavours/flavours.h"
#include "import/model_loader.h"

using namespace vedrik;

namespace {

constexpr uint64_t MeasureAfterFrames = 1000;
constexpr uint64_t FramesPerMode = 50;   // Space after every 50 frames
constexpr uint32_t PressOneIn = 8;       // a key between one in eight frame pairs
constexpr long RssLimitKb = 1024;

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

const char* const UsageLine = "usage: vedrik-soak --model FILE [--frames N | --seconds S] [--flavour NAME]\n";

int usage() {
    std::fputs(UsageLine, stderr);
    return 2;
}

int help() {
    std::fputs(UsageLine, stdout);
    std::printf(
        "\n"
        "Draws the model frame after frame in all thirteen modes in turn (Space every %llu\n"
        "frames), pressing F1, F2, F3, F4 or Tab between frames in a fixed pseudo-random\n"
        "order, and compares resident memory after the first %llu frames with that at the end.\n"
        "\n"
        "  --model FILE   the 3DS file\n"
        "  --frames N     frames to draw (default 100000)\n"
        "  --seconds S    draw for S seconds instead\n"
        "  --flavour F    sse2, sse3, sse4.1 or avx (default: the best this processor runs)\n"
        "  --help         this text\n"
        "\n"
        "Exit codes: 0 memory stayed within %ld kB; 1 it did not, or the view state went out\n"
        "of range, or F2 could not load the model again; 2 bad arguments or a model file that\n"
        "cannot be used.\n",
        (unsigned long long)FramesPerMode, (unsigned long long)MeasureAfterFrames, RssLimitKb);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string modelPath;
    uint64_t frames = 100000;
    double seconds = 0;
    const EngineApi* engine = &bestEngine();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return help();
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (arg == "--model") modelPath = value;
        else if (arg == "--frames") frames = std::strtoull(value, nullptr, 10);
        else if (arg == "--seconds") seconds = std::strtod(value, nullptr);
        else if (arg == "--flavour") engine = engineByOption(value);
        else return usage();
    }
    if (modelPath.empty() || engine == nullptr) return usage();
    if (!flavourSupported(engine->flavour)) {
        std::fprintf(stderr, "vedrik-soak: this processor cannot run the %s engine\n", engine->name);
        return 2;
    }

    const ModelFile model = readModelFile(modelPath, ModelFormats::Only3ds);
    if (!model.ok()) {
        std::fprintf(stderr, "vedrik-soak: %s\n", model.line.c_str());
        return 2;
    }
    ExtractResult loaded = engine->startEngine(model.bytes.get(), model.size);
    if (!loaded.ok()) {
        std::fprintf(stderr, "vedrik-soak: %s: %s\n", modelPath.c_str(), loaded.message);
        return 2;
    }

    // The order of the presses is fixed by the seed; mt19937's raw output is
    // the same on every platform. F3 and F4 swap roles far from the start
    // scale, so the zoom wanders around it instead of drifting to a limit.
    std::mt19937 order(20261222u);
    // The keys pressed, by their names in the window's key table.
    const char* keyNames[5] = {"f1", "f2", "f3", "f4", "tab"};
    const KeyEntry* keys[5];
    for (int k = 0; k < 5; ++k) keys[k] = keyByScriptName(keyNames[k]);
    uint64_t presses[5] = {};
    auto pressRandomKey = [&] {
        if (order() % PressOneIn != 0) return;
        uint32_t key = order() % 5;
        float scale = engine->view->projectionScale;
        if (key == 2 && scale > StartProjectionScale * 4) key = 3;
        else if (key == 3 && scale < StartProjectionScale / 4) key = 2;
        const Command command = keys[key]->command;
        const ExtractResult r = runEngineCommand(
            *engine, command, command == Command::NewLights ? std::optional<uint16_t>(uint16_t(order())) : std::nullopt);
        if (!r.ok()) {
            std::fprintf(stderr, "vedrik-soak: F2 could not reload the model: %s\n", r.message);
            std::exit(1);
        }
        ++presses[key];
    };

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    long rssAfterWarmUp = -1;
    uint64_t frame = 0;
    for (;; ++frame) {
        if (seconds > 0 ? elapsed() >= seconds : frame >= frames) break;
        if (frame > 0 && frame % FramesPerMode == 0) runEngineCommand(*engine, keyByScriptName("space")->command);
        engine->renderAndAdvance();
        if (frame + 1 == MeasureAfterFrames) rssAfterWarmUp = residentKb();
        if (engine->view->frameCounter > 255 || engine->view->renderMode >= RenderModeCount) {
            std::fprintf(stderr, "vedrik-soak: view state out of range after frame %llu\n",
                         (unsigned long long)frame);
            return 1;
        }
        pressRandomKey();
    }
    const long rssAtEnd = residentKb();
    const double took = elapsed();

    std::printf("vedrik-soak: %s engine, %llu frames in %.1f s (%.0f frames/s), modes changed every %llu frames\n",
                engine->name, (unsigned long long)frame, took, frame / (took > 0 ? took : 1),
                (unsigned long long)FramesPerMode);
    std::printf("vedrik-soak: presses");
    for (int k = 0; k < 5; ++k) std::printf(" %s %llu", keys[k]->label, (unsigned long long)presses[k]);
    std::printf("\n");
    if (rssAfterWarmUp < 0) {
        std::fprintf(stderr, "vedrik-soak: fewer than %llu frames drawn, no memory comparison\n",
                     (unsigned long long)MeasureAfterFrames);
        return 1;
    }
    const long growth = rssAtEnd - rssAfterWarmUp;
    std::printf("vedrik-soak: VmRSS after %llu frames %ld kB, at the end %ld kB, difference %ld kB (limit %ld kB)\n",
                (unsigned long long)MeasureAfterFrames, rssAfterWarmUp, rssAtEnd, growth, RssLimitKb);
    if (std::labs(growth) >= RssLimitKb) {
        std::fprintf(stderr, "vedrik-soak: resident memory changed by %ld kB\n", growth);
        return 1;
    }
    return 0;
}
