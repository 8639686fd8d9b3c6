// vedrik-golden: renders every mode 0..12 in every flavour this processor runs,
// on the built-in object and on model files, at several zooms and with the
// trail on and off, and prints one line per run with a hash of the frame and
// depth buffers after every frame. Two outputs that compare equal mean every
// frame was identical bit for bit.
// Usage: vedrik-golden [--frames N] [--flavour NAME] [--no-builtin] MODEL.3ds ...
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "pipeline/surface_layout.h"

using namespace vedrik;

namespace {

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

struct Setting {
    const char* name;
    int zoomIns;   // negative: zoom out
    bool trail;
};

const Setting settings[] = {
    {"start", 0, false}, {"in3", 3, false}, {"in9", 9, false},
    {"out4", -4, false}, {"trail", 0, true}, {"in3trail", 3, true},
};

}  // namespace

int main(int argc, char** argv) {
    uint32_t frames = 12;
    std::vector<std::string> models;
    const EngineApi* only = nullptr;
    bool builtIn = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = uint32_t(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--flavour") == 0 && i + 1 < argc) {
            only = engineByOption(argv[++i]);
            if (!only) {
                std::fprintf(stderr, "vedrik-golden: unknown flavour %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--no-builtin") == 0) builtIn = false;
        else models.push_back(argv[i]);
    }
    std::vector<std::vector<uint8_t>> bytes;
    for (const std::string& path : models) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vedrik-golden: cannot read %s\n", path.c_str());
            return 2;
        }
        bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const EngineApi* engine : allEngines()) {
        if (!flavourSupported(engine->flavour) || (only && only != engine)) continue;
        for (size_t m = builtIn ? 0 : 1; m <= models.size(); ++m) {
            const std::string modelName = m == 0 ? "builtin" : models[m - 1];
            for (int mode = 0; mode <= 12; ++mode) {
                for (const Setting& s : settings) {
                    engine->resetEngine();
                    if (m == 0) engine->startEngineBuiltIn();
                    else if (!engine->startEngine(bytes[m - 1].data(), uint32_t(bytes[m - 1].size())).ok()) {
                        std::fprintf(stderr, "vedrik-golden: %s does not load\n", modelName.c_str());
                        return 2;
                    }
                    engine->view->renderMode = RenderMode(mode);
                    engine->newRandomLightsSeeded(uint16_t(1234 + mode));
                    for (int z = 0; z < s.zoomIns; ++z) engine->zoomIn();
                    for (int z = 0; z < -s.zoomIns; ++z) engine->zoomOut();
                    if (s.trail) engine->toggleTrail();
                    uint64_t h = 0xcbf29ce484222325ull;
                    for (uint32_t f = 0; f < frames; ++f) {
                        engine->renderAndAdvance();
                        h = hashWords(h, engine->frameBuffer, FramePixels);
                        h = hashWords(h, engine->depthBuffer, FramePixels);
                    }
                    std::printf("%s %s mode %2d %-9s %016llx\n", engine->name, modelName.c_str(), mode, s.name,
                                (unsigned long long)h);
                }
            }
        }
        std::fflush(stdout);
    }
    return 0;
}
