#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/model_file.h"
#include "app/platform/platform.h"
#include "app/shell.h"
#include "app/window_proc.h"

namespace vedrik {

namespace {
const EngineApi* current = nullptr;
ShellOptions shellOptions;
// The engine reads the model's bytes in place, at start-up and again on F2.
ModelFile model;
}  // namespace

void useEngine(const EngineApi& e) { current = &e; }
const EngineApi& engine() { return *current; }

const ShellOptions& startOptions() { return shellOptions; }

void startUp(const ShellOptions& options) {
    shellOptions = options;
    acceptKeys(false);

    std::string title = std::string("Tessivar ") + engine().name;
    std::string error;
    if (!platform::createWindow(title.c_str(), error)) {
        std::fprintf(stderr, "cannot open a window: %s; run it in a desktop session or under xvfb-run\n",
                     error.c_str());
        std::exit(1);
    }

    // Step 1 (startEngine sets the view up again with the same value), then
    // step 2: the model file, kept for the whole run.
    viewState().projectionScale = 337.0f;
    model = loadModelFile(options.modelPath);

    // Steps 3 to 12. A model the engine cannot use ends the run like an
    // unusable file, with the engine's own words on the first line.
    ExtractResult result = engine().startEngine(model.bytes.get(), model.size);
    if (!result.ok())
        refuseModel(result.message[0] ? result.message : ModelFileError,
                    model.path + (model.imported ? ": read by the importer, but the model in it cannot be shown"
                                                 : ": a 3DS file, but the model in it cannot be shown"));
}

}  // namespace vedrik
