/*
 * Turns script text into steps and carries them out on an engine. parseScript tries each word as a
 * key through parseKeyName, then as a frame count, and hands its steps over only when the whole
 * text is good. runScript walks those steps, sending keys through pressKey to runEngineCommand and
 * rendering frames in between, and returns at the first command that fails.
 */
#include "key_script.h"

#include <sstream>

namespace vedrik::render {

bool parseKeyName(const std::string& name, Key& key) {
    const KeyEntry* entry = keyByScriptName(name);
    if (!entry) return false;
    key = entry->command;
    return true;
}

namespace {

// Digits only: no sign, no blanks, no hexadecimal or exponent. Leading zeros
// are allowed; the value is capped while reading, so no length overflows.
bool parseFrameCount(const std::string& word, uint32_t& frames) {
    if (word.empty()) return false;
    uint64_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
        if (v > MaxScriptFrames) return false;
    }
    if (v == 0) return false;
    frames = uint32_t(v);
    return true;
}

bool startsLikeNumber(const std::string& word) {
    // Reads word[0], so the word must not be empty; operator>> gives parseScript no empty words.
    const char c = word[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

}  // namespace

std::string parseScript(const std::string& text, std::vector<ScriptStep>& steps) {
    std::vector<ScriptStep> parsed;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        ScriptStep step;
        if (parseKeyName(word, step.key)) {
            step.isKey = true;
        } else if (!parseFrameCount(word, step.frames)) {
            // Picks the wording only: "-5", "0" and "3x" are told the range, "f9" is told the
            // known steps.
            if (startsLikeNumber(word))
                return "script: '" + word + "' is not a frame count 1 to " + std::to_string(MaxScriptFrames);
            return "script: unknown step '" + word + "' (a key " + scriptKeyNames() + ", or a frame count)";
        }
        parsed.push_back(step);
    }
    steps.insert(steps.end(), parsed.begin(), parsed.end());
    return {};
}

ExtractResult pressKey(const EngineApi& engine, Key key, std::optional<uint16_t> tabSeed) {
    return runEngineCommand(engine, key, tabSeed);
}

ExtractResult runScript(const EngineApi& engine, const std::vector<ScriptStep>& steps,
                        const std::function<std::optional<uint16_t>()>& tabSeed,
                        const std::function<void()>& afterFrame) {
    for (const ScriptStep& step : steps) {
        if (step.isKey) {
            // tabSeed must hold a function when the steps include NewLights, since calling an
            // empty std::function throws; afterFrame is tested first and may be empty.
            const ExtractResult result = pressKey(engine, step.key, step.key == Command::NewLights ? tabSeed() : std::nullopt);
            if (!result.ok()) return result;
            continue;
        }
        for (uint32_t f = 0; f < step.frames; ++f) {
            engine.renderAndAdvance();
            if (afterFrame) afterFrame();
        }
    }
    return ExtractResult{};
}

}  // namespace vedrik::render
