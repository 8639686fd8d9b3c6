// vedrik-golden: renders every mode 0..12 in every flavour this processor runs,
// on the built-in object and on model files, at several zooms and with the
// trail on and off, and prints one line per run with a hash of the frame and
// depth buffers after every frame. Then, for each flavour and model, it runs a
// few fixed scripts of key commands between frames (modes switched while the
// object turns, zooms both ways, the trail on and off, F2 and seeded lights)
// and prints one line per script likewise. Two outputs that compare equal mean
// every frame was identical bit for bit.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "import/model_loader.h"
#include "key_script.h"

using namespace vedrik;

namespace {

const char* const helpText =
    "usage: vedrik-golden [--frames N] [--flavour sse2|sse3|sse4.1|avx] [--no-builtin]\n"
    "                     [--no-scripts | --scripts-only] [--frame-hashes] [MODEL.3ds ...]\n"
    "\n"
    "Prints one line per run with a hash of both surfaces (frame and depth buffer) after\n"
    "every frame, for every flavour this processor runs and every model (the built-in\n"
    "object first, then the files in the order given):\n"
    "  FLAVOUR MODEL mode M SETTING HASH   each mode 0 to 12 at the settings start, in3,\n"
    "                                      in9, out4 (F3 or F4 presses), trail, in3trail,\n"
    "                                      N frames each\n"
    "  FLAVOUR MODEL script NAME HASH      fixed scripts of key commands between frames,\n"
    "                                      after all the lines above\n"
    "Two outputs that compare equal mean every frame was identical bit for bit.\n"
    "\n"
    "  --frames N       frames of each mode run, 1 to 100000 (default 12); the scripts\n"
    "                   keep their own frame counts\n"
    "  --flavour F      only this flavour\n"
    "  --no-builtin     leave out the built-in object\n"
    "  --no-scripts     only the mode runs\n"
    "  --scripts-only   only the scripted runs\n"
    "  --frame-hashes   after each line's hash, the low 32 bits of the running hash\n"
    "                   after every frame of the run, so that two outputs also show\n"
    "                   the first frame at which a run differs\n"
    "  --help           this text\n"
    "\n"
    "Exit codes: 0 done; 2 bad arguments or a model file that cannot be used (one line\n"
    "on stderr saying why).\n";

// Four independent multiply-xor lanes over 64-bit words (the surfaces hold an
// even number of 32-bit words per row), folded into the running hash.
uint64_t hashWords(uint64_t h, const uint32_t* words, size_t count) {
    uint64_t lane[4] = {h, h ^ 1, h ^ 2, h ^ 3};
    const size_t pairs = count / 2;
    for (size_t i = 0; i < pairs; ++i) {
        uint64_t w;
        std::memcpy(&w, words + 2 * i, 8);
        uint64_t& l = lane[i & 3];
        l = (l ^ w) * 0x9E3779B97F4A7C15ull;
        l ^= l >> 29;
    }
    return (lane[0] * 31 + lane[1]) * 31 * 31 + lane[2] * 31 + lane[3];
}

constexpr uint64_t HashStart = 0xcbf29ce484222325ull;

uint64_t hashSurfaces(uint64_t h, const EngineApi& engine) {
    h = hashWords(h, engine.frameBuffer, FramePixels);
    return hashWords(h, engine.depthBuffer, FramePixels);
}

struct Setting {
    const char* name;
    int zoomIns;   // negative: zoom out
    bool trail;
};

const Setting settings[] = {
    {"start", 0, false}, {"in3", 3, false}, {"in9", 9, false},
    {"out4", -4, false}, {"trail", 0, true}, {"in3trail", 3, true},
};

// Each script starts from the start-up state (mode 0, the initial lights).
// Its Tabs draw lights from the seeds 4000, 4001, ... in turn.
struct Script {
    const char* name;
    const char* steps;
};

const Script scripts[] = {
    // All thirteen modes in turn while the object turns, back to mode 0.
    {"modes", "2 space 3 space 2 space 4 space 3 space 2 space 3 space 2 space 4 space 3 space 2 space 3 space 2 "
              "space 3"},
    // Zoom in and out in between frames, in Gouraud and bump modes, past the start scale both ways.
    {"zoom", "space space 2 f3 2 f3 f3 3 f4 2 f4 f4 f4 f4 3 space space 2 f4 f4 2 f3 f3 f3 f3 f3 f3 2 f3 f3 f3 3"},
    // The trail switched on and off, across mode changes and a zoom.
    {"trail", "space 2 f1 4 space 3 f1 2 space space f1 3 f3 3 f1 2 space space space f1 4 f1 2"},
    // The model swapped with F2 while the object turns, in several modes.
    {"swap", "space space 3 f2 3 space 2 f2 2 space space space 2 f2 f3 3 f2 2 f1 2 f2 3"},
    // New seeded lights between frames in the modes that use the light maps.
    {"lights", "space space 2 tab 3 space 2 tab 2 space tab 3 space space space tab 2 space space space tab 3"},
    // A bit of everything, run long enough to pass the turn's wrap from 255 to 0.
    {"mixed", "space 60 f3 f1 40 space tab 50 f2 f4 f4 40 f1 space space 30 f2 tab 40 space f3 f3 20"},
};

constexpr uint16_t ScriptSeedBase = 4000;

struct Options {
    uint32_t frames = 12;
    const EngineApi* only = nullptr;
    bool builtIn = true;
    bool modeRuns = true;
    bool scriptRuns = true;
    bool frameHashes = false;
    bool help = false;
    std::vector<std::string> models;
};

// Empty on success, else the line to print.
std::string parseOptions(int argc, char** argv, Options& o) {
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsDone || arg.empty() || arg[0] != '-') {
            o.models.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
            return {};
        } else if (arg == "--no-builtin") {
            o.builtIn = false;
        } else if (arg == "--no-scripts") {
            o.scriptRuns = false;
        } else if (arg == "--scripts-only") {
            o.modeRuns = false;
        } else if (arg == "--frame-hashes") {
            o.frameHashes = true;
        } else if (arg == "--frames" || arg == "--flavour") {
            if (i + 1 >= argc) return arg + " needs a value";
            const std::string value = argv[++i];
            if (arg == "--flavour") {
                o.only = engineByOption(value);
                if (!o.only) return "--flavour must be sse2, sse3, sse4.1 or avx, not '" + value + "'";
            } else {
                uint32_t n = 0;
                bool digits = !value.empty() && value.size() <= 6;
                for (char c : value) digits = digits && c >= '0' && c <= '9';
                if (digits) n = uint32_t(std::stoul(value));
                if (!digits || n < 1 || n > 100000) return "--frames must be 1 to 100000, not '" + value + "'";
                o.frames = n;
            }
        } else {
            return "unknown option '" + arg + "' (see --help)";
        }
    }
    if (!o.modeRuns && !o.scriptRuns) return "--no-scripts and --scripts-only leave nothing to run";
    return {};
}

int fail(const std::string& message) {
    std::fprintf(stderr, "vedrik-golden: %s\n", message.c_str());
    return 2;
}

// Starts the engine on model m (0: the built-in object); false when it does not load.
bool start(const EngineApi& engine, size_t m, const std::vector<ModelFile>& bytes) {
    engine.resetEngine();
    if (m == 0) {
        engine.startEngineBuiltIn();
        return true;
    }
    return engine.startEngine(bytes[m - 1].bytes.get(), bytes[m - 1].size).ok();
}

// The hash of one run, and with --frame-hashes its value after every frame.
struct RunHash {
    bool keepFrames;
    uint64_t h = HashStart;
    std::string frames;

    void addFrame(const EngineApi& engine) {
        h = hashSurfaces(h, engine);
        if (!keepFrames) return;
        char word[10];
        std::snprintf(word, sizeof word, " %08x", unsigned(h & 0xFFFFFFFFu));
        frames += word;
    }
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const std::string error = parseOptions(argc, argv, o);
    if (!error.empty()) return fail(error);
    if (o.help) {
        std::fputs(helpText, stdout);
        return 0;
    }

    std::vector<render::ScriptStep> scriptSteps[std::size(scripts)];
    for (size_t s = 0; s < std::size(scripts); ++s) {
        const std::string bad = render::parseScript(scripts[s].steps, scriptSteps[s]);
        if (!bad.empty()) return fail(std::string(scripts[s].name) + ": " + bad);
    }

    // The bytes stay alive while an engine may extract from them again (F2).
    std::vector<ModelFile> bytes;
    for (const std::string& path : o.models) {
        bytes.push_back(readModelFile(path, ModelFormats::Only3ds));
        if (!bytes.back().ok()) return fail(bytes.back().line);
    }
    const size_t firstModel = o.builtIn ? 0 : 1;
    auto modelName = [&o](size_t m) { return m == 0 ? std::string("builtin") : o.models[m - 1]; };
    auto chosen = [&o](const EngineApi* engine) {
        return flavourSupported(engine->flavour) && (!o.only || o.only == engine);
    };

    for (const EngineApi* engine : allEngines()) {
        if (!o.modeRuns || !chosen(engine)) continue;
        for (size_t m = firstModel; m <= o.models.size(); ++m) {
            for (int mode = 0; mode < RenderModeCount; ++mode) {
                for (const Setting& s : settings) {
                    if (!start(*engine, m, bytes)) return fail(modelName(m) + " does not load");
                    engine->writable.view->renderMode = RenderMode(mode);
                    engine->newRandomLightsSeeded(uint16_t(1234 + mode));
                    for (int z = 0; z < s.zoomIns; ++z) engine->zoomIn();
                    for (int z = 0; z < -s.zoomIns; ++z) engine->zoomOut();
                    if (s.trail) engine->toggleTrail();
                    RunHash run{o.frameHashes, HashStart, {}};
                    for (uint32_t f = 0; f < o.frames; ++f) {
                        engine->renderAndAdvance();
                        run.addFrame(*engine);
                    }
                    std::printf("%s %s mode %2d %-9s %016llx%s\n", engine->name, modelName(m).c_str(), mode, s.name,
                                (unsigned long long)run.h, run.frames.c_str());
                }
            }
        }
        std::fflush(stdout);
    }

    for (const EngineApi* engine : allEngines()) {
        if (!o.scriptRuns || !chosen(engine)) continue;
        for (size_t m = firstModel; m <= o.models.size(); ++m) {
            for (size_t s = 0; s < std::size(scripts); ++s) {
                if (!start(*engine, m, bytes)) return fail(modelName(m) + " does not load");
                RunHash run{o.frameHashes, HashStart, {}};
                uint16_t seed = ScriptSeedBase;
                const ExtractResult result = render::runScript(
                    *engine, scriptSteps[s], [&seed]() { return std::optional<uint16_t>(seed++); },
                    [&run, engine]() { run.addFrame(*engine); });
                if (!result.ok()) return fail(modelName(m) + ": " + result.message);
                std::printf("%s %s script %-9s %016llx%s\n", engine->name, modelName(m).c_str(), scripts[s].name,
                            (unsigned long long)run.h, run.frames.c_str());
            }
        }
        std::fflush(stdout);
    }
    return 0;
}
