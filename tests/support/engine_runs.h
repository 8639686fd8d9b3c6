#pragma once
// Helpers for tests that drive the four engines through EngineApi.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "support/paths.h"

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

// The bytes of a file of the shared model folder, read once and kept to the
// end of the run: an engine started on them reads them again on F2.
inline const std::vector<uint8_t>& modelFileBytes(const std::string& name) {
    static std::map<std::string, std::vector<uint8_t>> loaded;
    auto found = loaded.find(name);
    if (found == loaded.end()) found = loaded.emplace(name, readFileBytes(modelPath(name))).first;
    return found->second;
}

// Starts the engine on a file of the shared model folder, or on the built-in
// object when model is "". Fails when the file is missing, holds no more
// than a signature, or start-up refuses it.
inline testing::AssertionResult startEngineOn(const EngineApi& e, const std::string& model) {
    if (model.empty()) {
        e.startEngineBuiltIn();
        return testing::AssertionSuccess();
    }
    const std::vector<uint8_t>& bytes = modelFileBytes(model);
    if (bytes.size() <= 2) return testing::AssertionFailure() << model << ": missing or too short";
    if (!e.startEngine(bytes.data(), uint32_t(bytes.size())).ok())
        return testing::AssertionFailure() << model << ": start-up refused it";
    return testing::AssertionSuccess();
}

// presses > 0 presses F3 that often, < 0 presses F4.
inline void pressZoomKeys(const EngineApi& e, int presses) {
    for (int k = 0; k < presses; ++k) e.zoomIn();
    for (int k = 0; k < -presses; ++k) e.zoomOut();
}

// Starts every engine on the model, then presses the zoom keys in each.
inline testing::AssertionResult startEnginesOn(const std::vector<const EngineApi*>& engines,
                                               const std::string& model, int zoomPresses = 0) {
    for (const EngineApi* e : engines) {
        testing::AssertionResult started = startEngineOn(*e, model);
        if (!started) return started << " (" << e->name << ")";
        pressZoomKeys(*e, zoomPresses);
    }
    return testing::AssertionSuccess();
}

// What a test calls a model in its messages.
inline std::string modelLabel(const std::string& model) { return model.empty() ? "built-in" : model; }

// "start-up", "F3 x 3", "F4 x 2".
inline std::string zoomLabel(int presses) {
    if (presses == 0) return "start-up";
    return (presses > 0 ? "F3 x " : "F4 x ") + std::to_string(presses > 0 ? presses : -presses);
}

}  // namespace vedrik::test
