#pragma once
// A start-up and the key commands after it, played on any engine through
// EngineApi, so that two engines can be sent through the same history; and
// the hash tests compare whole surfaces by.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/testbed/key_table.h"
#include "core/surface_layout.h"
#include "engine/engine_api.h"
#include "support/engine_runs.h"

namespace vedrik::test {

// The sample model the build writes, read once and kept to the end of the run.
inline const std::vector<uint8_t>& sampleModelBytes() {
    static const std::vector<uint8_t> bytes = readFileBytes(sampleModelPath());
    return bytes;
}

// "sample" is the build's sample model, "" the built-in object, any other
// name a file of the shared model folder.
inline const std::vector<uint8_t>& historyModelBytes(const std::string& model) {
    return model == "sample" ? sampleModelBytes() : modelFileBytes(model);
}

// Space, F1 and the frame counter are set through the view by the tests
// themselves; these are the keys that rebuild or rescale something.
enum class Key { SeededTab, F2, F3, F4 };
inline constexpr uint16_t HistoryTabSeed = 0x5A17;

// Each key's command as the window's key table has it.
inline Command commandOf(Key k) {
    const int code[] = {VirtualKey::Tab, VirtualKey::F2, VirtualKey::F3, VirtualKey::F4};
    return keyByCode(code[int(k)])->command;
}

inline void pressKey(const EngineApi& e, Key k) { runEngineCommand(e, commandOf(k), HistoryTabSeed); }

struct History {
    std::string name;  // for messages and test names
    std::string model;
    std::vector<Key> keys;
};

// gtest names a parameter by this in its messages.
inline void PrintTo(const History& h, std::ostream* os) { *os << h.name; }

inline testing::AssertionResult playHistory(const EngineApi& e, const History& h) {
    if (!h.model.empty()) {
        const std::vector<uint8_t>& bytes = historyModelBytes(h.model);
        if (bytes.size() <= 2) return testing::AssertionFailure() << h.model << ": missing or too short";
    }
    testing::AssertionResult started =
        h.model == "sample" ? testing::AssertionResult(e.startEngine(sampleModelBytes().data(),
                                                                     uint32_t(sampleModelBytes().size())).ok())
                            : startEngineOn(e, h.model);
    if (!started) return started << " (" << e.name << ", " << h.name << ")";
    for (Key k : h.keys) pressKey(e, k);
    return testing::AssertionSuccess();
}

inline size_t hashBytes(const void* p, size_t n) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(p), n));
}
// Both surfaces of the engine, colour and depth.
inline size_t surfacesHash(const EngineApi& e) {
    return hashBytes(e.frameBuffer, FramePixels * 4) * 31 + hashBytes(e.depthBuffer, FramePixels * 4);
}
inline size_t frameBufferHash(const EngineApi& e) { return hashBytes(e.frameBuffer, FramePixels * 4); }

}  // namespace vedrik::test
