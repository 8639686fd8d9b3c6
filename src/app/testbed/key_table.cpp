/*
 * Holds one constant table of keys and answers from it: lookups by virtual-key code or script
 * name, the list of script names, and the help text for a window or a browser page. Row order
 * matters, since lookups return the first match and the texts follow the rows. A caller that finds
 * an engine command in a row passes it to runEngineCommand, which calls the matching engine
 * function; the test bed's own commands do nothing there.
 */
#include "app/testbed/key_table.h"

#include <algorithm>

#include "app/testbed/difference_view.h"

namespace vedrik {

namespace {

// The fields are positional, so a row that sets browserHelp must also spell out listed and
// browserLabel before it. A row with listed false never reaches the help text; its key has to
// appear in a neighbour's label, as "[ ]" and "F6 F" do.
constexpr KeyEntry Keys[] = {
    {VirtualKey::Space, "space", Command::NextMode, "Space", "next render mode"},
    {VirtualKey::Tab, "tab", Command::NewLights, "Tab", "new random lights"},
    {VirtualKey::F1, "f1", Command::Trail, "F1", "trail effect on or off"},
    {VirtualKey::F2, "f2", Command::BuiltInModel, "F2", "built-in object or loaded object"},
    {VirtualKey::F3, "f3", Command::ZoomIn, "F3", "zoom in"},
    {VirtualKey::F4, "f4", Command::ZoomOut, "F4", "zoom out"},
    {VirtualKey::F5, nullptr, Command::Numbers, "F5",
     "numbers line on or off: ms per frame (mean of the last 64),\n"
     "frames per second, flavour, threads, faces"},
    {VirtualKey::F6, nullptr, Command::NextFlavour, "F6", "next flavour the processor runs (vedrik only)", true, "F6 F",
     "next flavour: SSE2, SSE3, SSE4.1, SSE2 ..."},
    // Some browsers keep F6 (to the address bar) and F12 (their tools) for
    // themselves: a page takes a letter for each as well.
    {VirtualKey::F, nullptr, Command::NextFlavour, "F", "", false, nullptr, nullptr, KeyShells::Browser},
    {VirtualKey::F12, nullptr, Command::Picture, "F12",
     "save the frame as a PNG in the pictures folder\n"
     "(XDG_PICTURES_DIR, else the current folder)",
     true, "F12 S", "save the frame as a PNG (the browser downloads it)"},
    {VirtualKey::S, nullptr, Command::Picture, "S", "", false, nullptr, nullptr, KeyShells::Browser},
    {VirtualKey::O, nullptr, Command::OpenModel, "O", "open another model (or drop a file on the window)", true, nullptr,
     "open another model (or drop a file on the page)"},
    {VirtualKey::D, nullptr, Command::Difference, "D",
     "difference view, in steps: pixels whose colour or depth differs\n"
     "from the {reference} flavour's in magenta, then those whose colour\n"
     "differs, then off (vedrik only)",
     true, nullptr,
     "difference view, in steps: pixels whose colour or depth differs\n"
     "from the {reference} flavour's in magenta, then those whose colour\n"
     "differs, then off"},
    {VirtualKey::P, nullptr, Command::Pause, "P", "pause or resume the spin"},
    {VirtualKey::Period, nullptr, Command::Step, ".", "next frame, while paused"},
    {VirtualKey::LeftBracket, nullptr, Command::FewerThreads, "[ ]", "halve or double the drawing threads"},
    {VirtualKey::RightBracket, nullptr, Command::MoreThreads, "]", "", false},
    {VirtualKey::H, nullptr, Command::Help, "H", "this list of keys"},
    {VirtualKey::Escape, nullptr, Command::Quit, "Esc", "quit", true, nullptr, "quit (the page stops until it is loaded again)"},
};

std::string helpText(bool browser) {
    const std::string placeholder = "{reference}";
    std::string text;
    for (const KeyEntry& k : Keys) {
        if (!k.listed || (!browser && k.shells == KeyShells::Browser)) continue;
        std::string label = browser && k.browserLabel ? k.browserLabel : k.label;
        // Pads the label to 7 columns, or to one blank after a longer one. With the two blanks in
        // front, the help starts after 9 columns, the same indent that continuation lines get
        // below; "Space" is followed by two blanks.
        label.resize(std::max<size_t>(label.size() + 1, 7), ' ');
        text += "  " + label;
        for (const char* c = browser && k.browserHelp ? k.browserHelp : k.help; *c; ++c) {
            text += *c;
            if (*c == '\n') text += "         ";
        }
        text += '\n';
    }
    // Each search starts again from the front of the text, so the inserted name must not contain
    // the placeholder itself, or the loop would not end.
    for (size_t at; (at = text.find(placeholder)) != std::string::npos;)
        text.replace(at, placeholder.size(), flavourListName(DifferenceReference));
    return text;
}

}  // namespace

std::span<const KeyEntry> keyTable() { return Keys; }

// Without `browser`, the rows for browsers alone are passed over: F and S give null, while F6 and
// F12 are found either way. The pointer is into the constant table and stays valid for the whole
// run.
const KeyEntry* keyByCode(int virtualKey, bool browser) {
    for (const KeyEntry& k : Keys)
        if (k.virtualKey == virtualKey && (browser || k.shells == KeyShells::All)) return &k;
    return nullptr;
}

// The null test comes first because a string_view cannot be compared with a null pointer.
const KeyEntry* keyByScriptName(std::string_view name) {
    for (const KeyEntry& k : Keys)
        if (k.scriptName && name == k.scriptName) return &k;
    return nullptr;
}

std::string scriptKeyNames() {
    std::string names;
    for (const KeyEntry& k : Keys)
        if (k.scriptName) names += (names.empty() ? "" : " ") + std::string(k.scriptName);
    return names;
}

ExtractResult runEngineCommand(const EngineApi& engine, Command command, std::optional<uint16_t> tabSeed) {
    switch (command) {
        case Command::NextMode: engine.nextMode(); break;
        case Command::NewLights:
            // Tests whether a seed was given, not its value, so a seed of 0 is used like any
            // other.
            if (tabSeed)
                engine.newRandomLightsSeeded(*tabSeed);
            else
                engine.newRandomLights();
            break;
        case Command::Trail: engine.toggleTrail(); break;
        case Command::BuiltInModel: return engine.toggleBuiltInModel();
        case Command::ZoomIn: engine.zoomIn(); break;
        case Command::ZoomOut: engine.zoomOut(); break;
        // A test bed command ends here without touching the engine and returns the same default
        // result as the commands that cannot fail.
        default: break;
    }
    return ExtractResult{};
}

// Both texts are built on the first call and kept, so the returned reference stays valid after the
// call.
const std::string& keyHelpText(bool browser) {
    static const std::string window = helpText(false), page = helpText(true);
    return browser ? page : window;
}

}  // namespace vedrik
