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
    ModelFile file = loadModelFile(options.modelPath);

    // Steps 3 to 12. A model the engine cannot use ends the run like an
    // unusable file, with its own words.
    ExtractResult result = engine().startEngine(file.bytes, file.size);
    if (!result.ok()) {
        platform::messageBox(result.message[0] ? result.message : ModelFileError);
        quitPath(0);
    }
}

}  // namespace vedrik
