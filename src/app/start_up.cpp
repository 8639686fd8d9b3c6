#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/model_file.h"
#include "app/platform/platform.h"
#include "app/shell.h"
#include "app/shown_model.h"
#include "app/window_proc.h"

namespace vedrik {

namespace {
const EngineApi* current = nullptr;
std::vector<const EngineApi*> held;
ShellOptions shellOptions;
}  // namespace

void useEngine(const EngineApi& e) { current = &e; }
const EngineApi& engine() { return *current; }

void holdEngines(std::span<const EngineApi* const> engines) { held.assign(engines.begin(), engines.end()); }

std::span<const EngineApi* const> heldEngines() {
    if (held.empty() && current) return {&current, 1};
    return held;
}

const ShellOptions& startOptions() { return shellOptions; }

void startUp(const ShellOptions& options) {
    shellOptions = options;
    acceptKeys(false);

    std::string error;
    if (!engine().setWorkers(options.threads, error)) {
        std::fprintf(stderr, "cannot draw on %d threads: %s\n", options.threads, error.c_str());
        std::exit(1);
    }
    if (options.showFps && options.threads > 1) std::printf("drawing on %d threads\n", options.threads);

    std::string title = std::string("Tessivar ") + engine().name;
    if (!platform::createWindow(title.c_str(), options.scale, error)) {
        std::fprintf(stderr, "cannot open a window: %s; run it in a desktop session or under xvfb-run\n",
                     error.c_str());
        std::exit(1);
    }

    // The start-up scale (startEngine sets it again), then the model file,
    // kept for the whole run or until another model is opened.
    viewState().projectionScale = StartProjectionScale;
    ShownModel& model = shownModel();
    model.file = loadModelFile(options.modelPath);

    // The engine extracts the mesh from the file's bytes, completes it and
    // builds its maps. A model the engine cannot use ends the run like an
    // unusable file, with the engine's own words on the first line; one too
    // large for the store may be simplified instead.
    ShowOutcome outcome = showModel(model, engine().startEngine, options.simplify, "Quit");
    if (outcome.declined) quitPath(1);
    if (!outcome.refusal.empty()) endWithMessage(outcome.refusal);
}

}  // namespace vedrik
