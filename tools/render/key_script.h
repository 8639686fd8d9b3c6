#pragma once
// Key commands and scripted runs shared by vedrik-render and vedrik-golden: a
// script is a list of steps, each a key command or a number of frames to
// render, run in order on one engine with its frame counter running on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/testbed/key_table.h"
#include "engine/engine_api.h"

namespace vedrik::render {

// A key of --keys and --script: the engine command of its entry in the key
// table (app/testbed/key_table.h).
using Key = Command;

// The names the command line uses, the key table's script names (space, tab,
// f1, f2, f3, f4).
bool parseKeyName(const std::string& name, Key& key);

inline constexpr uint32_t MaxScriptFrames = 1000000;

struct ScriptStep {
    bool isKey = false;
    Key key = Command::NextMode;
    uint32_t frames = 0;   // 1 to MaxScriptFrames when !isKey
};

// Appends the steps of `text`, words separated by blanks: a key name or a
// decimal frame count 1 to MaxScriptFrames. Returns an empty string, or one
// line naming the first bad word (nothing is appended then).
std::string parseScript(const std::string& text, std::vector<ScriptStep>& steps);

// Carries out one key command. Tab draws its lights from `tabSeed` when one
// is given, from the clock otherwise. Only F2 can fail: a file model that
// does not load again.
ExtractResult pressKey(const EngineApi& engine, Key key, std::optional<uint16_t> tabSeed);

// Runs the steps in order, calling afterFrame after each frame rendered and
// tabSeed at each Tab for its seed. Stops at the first F2 that fails.
ExtractResult runScript(const EngineApi& engine, const std::vector<ScriptStep>& steps,
                        const std::function<std::optional<uint16_t>()>& tabSeed,
                        const std::function<void()>& afterFrame);

}  // namespace vedrik::render
