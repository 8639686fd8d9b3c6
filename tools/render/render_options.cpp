#include "render_options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace vedrik::render {

const char* const RenderHelp =
    "usage: vedrik-render (--model FILE | --builtin) [--mode M] [--frames N] [--keys \"K ...\"]\n"
    "                     [--seed S] [--flavour sse2|sse3|sse4.1|avx]\n"
    "                     [--raw OUT] [--depth OUT] [--png OUT]\n"
    "\n"
    "Runs the engine without a window: starts up on a 3DS model file (or on the built-in\n"
    "object, shown with its fixed tilt), sets the render mode, applies key commands in\n"
    "order, renders frames 0 to N-1 as the frame loop would, and writes the final frame.\n"
    "\n"
    "  --model FILE   the 3DS file, read whole; it must start with the bytes 0x4D 0x4D\n"
    "  --builtin      the built-in object instead of a file (F2 then has no file to return to)\n"
    "  --mode M       render mode 0 to 12 (default 0, the vertex dots)\n"
    "  --frames N     number of frames to render (default 1); the last one is written\n"
    "  --keys \"K ...\" key commands applied before the first frame, separated by spaces:\n"
    "                   space  next render mode\n"
    "                   tab    new random lights, both light maps rebuilt\n"
    "                   f1     trail effect on or off\n"
    "                   f2     built-in object or the model file\n"
    "                   f3     zoom in (scale x 1.2)\n"
    "                   f4     zoom out (scale x 0.8)\n"
    "  --seed S       tab seeds the random generator with S (0 to 65535) instead of the clock\n"
    "  --flavour F    sse2, sse3, sse4.1 or avx (default: the best this processor runs)\n"
    "  --raw OUT      the frame buffer: 1200 x 675 pixels of 4 bytes (blue, green, red, fourth\n"
    "                 byte), row 0 first, 3240000 bytes\n"
    "  --depth OUT    the depth buffer likewise: 1200 x 675 little-endian 32-bit values\n"
    "  --png OUT      the frame buffer as an RGB PNG (the fourth byte is left out)\n"
    "  --help         this text\n"
    "\n"
    "Bad arguments or an unusable model: one line on stderr and exit code 2.\n";

namespace {

bool parseNumber(const std::string& text, unsigned long max, unsigned long& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

bool parseKey(const std::string& name, Key& key) {
    static const struct { const char* name; Key key; } table[] = {
        {"space", Key::Space}, {"tab", Key::Tab}, {"f1", Key::F1},
        {"f2", Key::F2},       {"f3", Key::F3},   {"f4", Key::F4},
    };
    for (const auto& entry : table)
        if (name == entry.name) {
            key = entry.key;
            return true;
        }
    return false;
}

}  // namespace

ParseResult parseRenderOptions(const std::vector<std::string>& args) {
    ParseResult r;
    RenderOptions& o = r.options;
    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return r;
        }
        if (arg == "--builtin") {
            o.builtIn = true;
            continue;
        }
        const bool takesValue = arg == "--model" || arg == "--mode" || arg == "--frames" ||
                                arg == "--keys" || arg == "--seed" || arg == "--flavour" ||
                                arg == "--raw" || arg == "--depth" || arg == "--png";
        if (!takesValue) return fail("unknown argument '" + arg + "' (see --help)");
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        const std::string& value = args[++i];
        unsigned long n = 0;
        if (arg == "--model") {
            if (value.empty()) return fail("--model needs a file name");
            o.modelPath = value;
        } else if (arg == "--mode") {
            if (!parseNumber(value, 12, n)) return fail("--mode must be 0 to 12, not '" + value + "'");
            o.mode = int(n);
        } else if (arg == "--frames") {
            if (!parseNumber(value, 100000000ul, n)) return fail("--frames must be a count of frames, not '" + value + "'");
            o.frames = uint32_t(n);
        } else if (arg == "--keys") {
            std::istringstream words(value);
            for (std::string word; words >> word;) {
                Key key;
                if (!parseKey(word, key)) return fail("unknown key '" + word + "' (keys: space tab f1 f2 f3 f4)");
                o.keys.push_back(key);
            }
        } else if (arg == "--seed") {
            if (!parseNumber(value, 65535, n)) return fail("--seed must be 0 to 65535, not '" + value + "'");
            o.seed = uint16_t(n);
        } else if (arg == "--flavour") {
            if (value != "sse2" && value != "sse3" && value != "sse4.1" && value != "avx")
                return fail("--flavour must be sse2, sse3, sse4.1 or avx, not '" + value + "'");
            o.flavour = value;
        } else if (arg == "--raw") {
            o.rawPath = value;
        } else if (arg == "--depth") {
            o.depthPath = value;
        } else {
            o.pngPath = value;
        }
    }
    if (o.builtIn == !o.modelPath.empty()) return fail("give either --model FILE or --builtin");
    return r;
}

}  // namespace vedrik::render
