#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/model_file.h"
#include "app/platform/platform.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "simplify/fit_model.h"

namespace vedrik {

namespace {
const EngineApi* current = nullptr;
ShellOptions shellOptions;
// The engine reads the model's bytes in place, at start-up and again on F2.
ModelFile model;
// A model too large for the store, simplified: the 3DS file the engine
// reads in place of the model's bytes.
io::Bytes simplifiedModel;

// The second line of a refusal of the model in the file.
std::string cannotBeShown() {
    return model.path + (model.imported ? ": read by the importer, but the model in it cannot be shown"
                                        : ": a 3DS file, but the model in it cannot be shown");
}

// A model over the store's capacity: the refusal's text in a box that asks
// whether to simplify it, unless --simplify has answered already. Quit ends
// the run as the refusal does; Simplify goes on with the simplified model.
ExtractResult simplifyOrQuit(const ExtractResult& tooLarge, const ShellOptions& options) {
    if (!options.simplify) {
        const std::string text = unusableModelText(tooLarge.message, cannotBeShown());
        std::fprintf(stderr, "%s\n", text.c_str());
        if (platform::choiceBox(text.c_str(), "Simplify", "Quit") != 0) quitPath(1);
    }
    simplify::FittedModel fitted =
        simplify::fitModel(model.bytes.get(), model.size, model.imported ? &model.importedMesh : nullptr);
    if (!fitted.ok()) refuseModel(fitted.error, cannotBeShown());
    if (options.showFps) {
        std::printf("%s: %s\n", model.path.c_str(), simplify::describe(fitted.report).c_str());
        std::fflush(stdout);
    }
    // Only the simplified model is kept.
    simplifiedModel = std::move(fitted.bytes);
    model.bytes.reset();
    model.importedMesh = io::TriangleMesh{};
    return engine().startEngine(simplifiedModel.data(), uint32_t(simplifiedModel.size()));
}

}  // namespace

void useEngine(const EngineApi& e) { current = &e; }
const EngineApi& engine() { return *current; }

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
    if (!platform::createWindow(title.c_str(), error)) {
        std::fprintf(stderr, "cannot open a window: %s; run it in a desktop session or under xvfb-run\n",
                     error.c_str());
        std::exit(1);
    }

    // The start-up scale (startEngine sets it again), then the model file,
    // kept for the whole run.
    viewState().projectionScale = StartProjectionScale;
    model = loadModelFile(options.modelPath);

    // The engine extracts the mesh from the file's bytes, completes it and
    // builds its maps. A model the engine cannot use ends the run like an
    // unusable file, with the engine's own words on the first line; one too
    // large for the store may be simplified instead.
    ExtractResult result = engine().startEngine(model.bytes.get(), model.size);
    if (result.error == MeshError::TooLarge) result = simplifyOrQuit(result, options);
    if (!result.ok()) refuseModel(result.message[0] ? result.message : ModelFileError, cannotBeShown());
}

}  // namespace vedrik
