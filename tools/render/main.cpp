// vedrik-render: the start-up sequence, key commands and frame loop of the
// program without a window, writing the final frame as raw bytes or a PNG.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "core/surface_layout.h"
#include "import/model_loader.h"
#include "io/frame_png.h"
#include "key_script.h"
#include "render_options.h"
#include "simplify/fit_model.h"

using namespace vedrik;
using namespace vedrik::render;

namespace {

// Added to the refusal of a model too large for the store: the window asks
// whether to simplify it instead.
constexpr const char* SimplifyHint = "Add --simplify to draw it simplified.";

// Exit code 2 covers the arguments and the model, including an F2 that fails in the middle of a
// run; failOutput's 1 is for results that could not be written.
int failArguments(const std::string& message) {
    std::fprintf(stderr, "vedrik-render: %s\n", message.c_str());
    return 2;
}

int failOutput(const std::string& message) {
    std::fprintf(stderr, "vedrik-render: %s\n", message.c_str());
    return 1;
}

std::string writeRaw(const std::string& path, const uint32_t* words) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot write " + path + ": " + std::strerror(errno);
    // The surfaces are little-endian in memory, as the raw format wants.
    const size_t written = std::fwrite(words, sizeof(uint32_t), FramePixels, file);
    // fclose flushes what is still buffered, so a full disk may show only here. It runs before the
    // count is tested, so the file is closed on either outcome.
    const bool closed = std::fclose(file) == 0;
    if (written != size_t(FramePixels) || !closed) return "cannot write " + path;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = parseRenderOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return failArguments(parsed.error);
    const RenderOptions& o = parsed.options;
    if (o.help) {
        std::fputs(RenderHelp, stdout);
        return 0;
    }

    const EngineApi* engine = o.flavour.empty() ? &bestEngine() : engineByOption(o.flavour);
    if (!flavourSupported(engine->flavour))
        return failArguments(std::string("this processor cannot run the ") + engine->name + " engine");
    if (std::string error; !engine->setWorkers(o.threads, error)) {
        std::fprintf(stderr, "vedrik-render: %s\n", error.c_str());
        return 1;
    }

    // The bytes stay alive for the whole run: F2 extracts from them again.
    ModelFile model;
    // With --simplify, a model too large for the store: the 3DS file of its
    // simplified mesh, read in place of the model's bytes.
    simplify::FittedModel simplified;
    if (o.builtIn) {
        engine->startEngineBuiltIn();
    } else {
        model = readModelFile(o.modelPath);
        if (!model.ok()) return failArguments(model.line);
        ExtractResult loaded = engine->startEngine(model.bytes.get(), model.size);
        if (loaded.error == MeshError::TooLarge && !o.simplify)
            return failArguments(o.modelPath + ": " + loaded.message + " " + SimplifyHint);
        if (loaded.error == MeshError::TooLarge) {
            simplified =
                simplify::fitModel(model.bytes.get(), model.size, model.imported ? &model.importedMesh : nullptr);
            if (!simplified.ok()) return failArguments(o.modelPath + ": " + simplified.error);
            std::printf("%s: %s\n", o.modelPath.c_str(), simplify::describe(simplified.report).c_str());
            model = ModelFile{};
            loaded = engine->startEngine(simplified.bytes.data(), uint32_t(simplified.bytes.size()));
        }
        if (!loaded.ok()) return failArguments(o.modelPath + ": " + loaded.message);
    }
    engine->writable.view->renderMode = RenderMode(o.mode);

    const auto tabSeed = [&o]() { return o.seed; };
    for (Key key : o.keys) {
        const ExtractResult result = pressKey(*engine, key, tabSeed());
        if (!result.ok()) return failArguments(o.modelPath + ": " + result.message);
    }
    const ExtractResult scripted = runScript(*engine, o.script, tabSeed, nullptr);
    if (!scripted.ok()) return failArguments(o.modelPath + ": " + scripted.message);
    for (uint32_t frame = 0; frame < o.frames; ++frame) engine->renderAndAdvance();

    if (o.rawPath.empty() && o.depthPath.empty() && o.pngPath.empty())
        std::fprintf(stderr, "vedrik-render: nothing written: give --raw, --depth or --png for the frame\n");
    std::string error;
    if (!o.rawPath.empty() && !(error = writeRaw(o.rawPath, engine->frameBuffer)).empty()) return failOutput(error);
    if (!o.depthPath.empty() && !(error = writeRaw(o.depthPath, engine->depthBuffer)).empty()) return failOutput(error);
    if (!o.pngPath.empty() && !(error = writeFramePng(o.pngPath, engine->frameBuffer)).empty()) return failOutput(error);
    return 0;
}
