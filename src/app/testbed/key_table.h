#pragma once
// The one table of the window's keys: each key's virtual-key code, its name
// in vedrik-render's --keys and --script (the six keys that change what a
// frame shows), the command it runs and its line in the list of keys (H and
// --help). The window, vedrik-render, the tests' key histories and the soak
// run all read it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/testbed/key_codes.h"
#include "engine/engine_api.h"

namespace vedrik {

enum class Command : uint8_t {
    // The engine's commands: they change the state a frame is drawn from.
    NextMode,
    NewLights,
    Trail,
    BuiltInModel,
    ZoomIn,
    ZoomOut,
    // The test bed's.
    Quit,
    Numbers,
    NextFlavour,
    Picture,
    OpenModel,
    Difference,
    Pause,
    Step,
    FewerThreads,
    MoreThreads,
    Help,
};

// The shells that take a key: every one, or a browser alone (the second key
// of a command whose own key some browsers keep for themselves).
enum class KeyShells : uint8_t { All, Browser };

struct KeyEntry {
    int virtualKey;
    const char* scriptName;  // the name in --keys and --script; null for keys only the window has
    Command command;
    const char* label;       // the key as the list of keys shows it
    const char* help;        // what it does; more lines indented by 9 blanks
    bool listed = true;      // false: shares the line of the entry before it
    // In a browser: the label and help where they differ, null where not.
    const char* browserLabel = nullptr;
    const char* browserHelp = nullptr;
    KeyShells shells = KeyShells::All;
};

// Every key, in the order of the list of keys.
std::span<const KeyEntry> keyTable();
// The entry of a virtual-key code, or null; with `browser`, the keys only a
// browser takes are found too.
const KeyEntry* keyByCode(int virtualKey, bool browser = false);
// The entry of a --keys/--script name, or null (keys without one included).
const KeyEntry* keyByScriptName(std::string_view name);
// The --keys names, in table order, separated by blanks: "space tab f1 f2 f3 f4".
std::string scriptKeyNames();

// True for the six commands that change what a frame shows.
constexpr bool isEngineCommand(Command c) { return c <= Command::ZoomOut; }

// Runs one of the engine's commands. NewLights draws its lights from
// `tabSeed` when one is given, from the clock otherwise. Only BuiltInModel
// can fail: a file model that does not load again.
ExtractResult runEngineCommand(const EngineApi& engine, Command command, std::optional<uint16_t> tabSeed = {});

// One key per line, "  Key    what it does", ending with a newline; with
// `browser`, the list a browser's page shows.
const std::string& keyHelpText(bool browser = false);

}  // namespace vedrik
