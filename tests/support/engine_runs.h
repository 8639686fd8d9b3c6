#pragma once
// Helpers for tests that drive the four engines through EngineApi.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flavours/flavours.h"

namespace vedrik::test {

// The engines this processor runs, SSE2 first.
inline std::vector<const EngineApi*> supportedEngines() {
    std::vector<const EngineApi*> engines;
    for (const EngineApi* e : allEngines())
        if (flavourSupported(e->flavour)) engines.push_back(e);
    return engines;
}

inline std::vector<uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vedrik::test
