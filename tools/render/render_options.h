#pragma once
// The command line of vedrik-render.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "key_script.h"

namespace vedrik::render {

struct RenderOptions {
    std::string modelPath;   // empty with --builtin
    bool builtIn = false;
    bool simplify = false;   // a model too large for the store is simplified until it fits
    int mode = 0;
    uint32_t frames = 1;
    std::vector<Key> keys;          // applied before the first frame
    std::vector<ScriptStep> script; // run after the keys, before the last `frames` frames
    std::optional<uint16_t> seed;
    std::string flavour;     // empty: the best this processor runs
    int threads = 1;         // workers, 1 to MaxWorkers
    std::string rawPath, depthPath, pngPath;
    bool help = false;
};

struct ParseResult {
    RenderOptions options;
    std::string error;       // empty when the command line is usable
};

ParseResult parseRenderOptions(const std::vector<std::string>& args);

extern const char* const RenderHelp;

}  // namespace vedrik::render
