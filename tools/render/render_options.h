#pragma once
// The command line of vedrik-render.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vedrik::render {

enum class Key : uint8_t { Space, Tab, F1, F2, F3, F4 };

struct RenderOptions {
    std::string modelPath;   // empty with --builtin
    bool builtIn = false;
    int mode = 0;
    uint32_t frames = 1;
    std::vector<Key> keys;
    std::optional<uint16_t> seed;
    std::string flavour;     // empty: the best this processor runs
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
