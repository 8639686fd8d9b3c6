/*
 * Turns the argument list into a RenderOptions, or into one error text, and holds the help text.
 * parseRenderOptions walks the arguments once from left to right and stops at the first bad one,
 * so the error is about the earliest mistake. Plain numbers go through parseNumber, while key
 * names, scripts and thread counts go to the parsers shared with other code. The choice between a
 * model file and the built-in object is checked last, when all arguments are known.
 */
#include "render_options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/view_state.h"
#include "flavours/thread_count.h"

namespace vedrik::render {

// The limits in this text, such as modes 0 to 12 and 1000000 script frames, are typed out and not
// derived from RenderModeCount or MaxScriptFrames. A change to one of those constants needs a
// change here too.
const char* const RenderHelp =
    "usage: vedrik-render (--model FILE [--simplify] | --builtin) [--mode M]\n"
    "                     [--keys \"K ...\"] [--script \"STEP ...\"] [--frames N]\n"
    "                     [--seed S] [--flavour sse2|sse3|sse4.1|avx] [--threads N]\n"
    "                     [--raw OUT] [--depth OUT] [--png OUT]\n"
    "\n"
    "Runs the engine without a window: starts up on a model file (or on the built-in\n"
    "object, shown with its fixed tilt), sets the render mode, applies key commands in\n"
    "order, runs the script, renders N more frames as the frame loop would, and writes the\n"
    "last frame rendered. The frame counter runs on across the script and the N frames.\n"
    "\n"
    "  --model FILE   the model file: a 3DS file (one that starts with the bytes 0x4D 0x4D)\n"
    "                 is read whole; any other format (OBJ, glTF, GLB, PLY, STL, OFF, ...)\n"
    "                 is read by the import helper vedrik-import in a child process\n"
    "  --builtin      the built-in object instead of a file (F2 then has no file to return to)\n"
    "  --simplify     a model of more than 8333 vertices or faces, too large to show as it\n"
    "                 is, is simplified until it fits (a line on stdout gives the counts\n"
    "                 before and after); a model that fits is never changed\n"
    "  --mode M       render mode 0 to 12 (default 0, the vertex dots)\n"
    "  --keys \"K ...\" key commands applied before the first frame, separated by spaces:\n"
    "                   space  next render mode\n"
    "                   tab    new random lights, both light maps rebuilt\n"
    "                   f1     trail effect on or off\n"
    "                   f2     built-in object or the model file\n"
    "                   f3     zoom in (scale x 1.2)\n"
    "                   f4     zoom out (scale x 0.8)\n"
    "  --script \"STEP ...\"\n"
    "                 steps run in order after --keys, separated by spaces: a key name as\n"
    "                 for --keys, or a frame count 1 to 1000000 that renders that many\n"
    "                 frames; e.g. \"space 3 f1 2\": next mode, 3 frames, trail on, 2 frames\n"
    "  --frames N     frames rendered after the script (default 1); the last one is written\n"
    "  --seed S       every tab (in --keys and --script) seeds the random generator with S\n"
    "                 (0 to 65535) instead of the clock\n"
    "  --flavour F    sse2, sse3, sse4.1 or avx (default: the best this processor runs)\n"
    "  --threads N    draw each frame on N threads, 1 to 256 (default 1), 0 for one per\n"
    "                 processor this process may run on; the frames are the same at any N\n"
    "  --raw OUT      the frame buffer: 1200 x 675 pixels of 4 bytes (blue, green, red, fourth\n"
    "                 byte), row 0 first, 3240000 bytes\n"
    "  --depth OUT    the depth buffer likewise: 1200 x 675 little-endian 32-bit values\n"
    "  --png OUT      the frame buffer as an RGB PNG (the fourth byte is left out)\n"
    "  --help         this text\n"
    "\n"
    "Exit codes: 0 done; 2 bad arguments, an unusable model file (the line says why:\n"
    "missing, a folder, a device or pipe, empty, over 256 MiB, no 3DS signature and no other\n"
    "format, a file the importer cannot read, no mesh)\n"
    "or an F2 that cannot load the model again, with one line on stderr; 1 an output\n"
    "that cannot be written, or drawing threads the system would not start.\n";

namespace {

// Reads a whole decimal number from 0 to max and leaves out alone on failure. The first character
// must be a digit because strtoul by itself would skip blanks and accept a sign, turning "-1" into
// a huge value.
bool parseNumber(const std::string& text, unsigned long max, unsigned long& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    // strtoul sets errno on overflow but does not clear it on success, so an old value would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 10);
    // The test of *end refuses trailing characters: for "12x" it points at the x.
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

}  // namespace

ParseResult parseRenderOptions(const std::vector<std::string>& args) {
    ParseResult r;
    RenderOptions& o = r.options;
    // Returns a copy of r with the error set; options read before the mistake are still in it, so
    // callers must look at error first.
    auto fail = [&r](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help ends the parse at once: later arguments are not looked at and neither --model
            // nor --builtin is required. A mistake before --help is still reported instead.
            o.help = true;
            return r;
        }
        if (arg == "--builtin") {
            o.builtIn = true;
            continue;
        }
        if (arg == "--simplify") {
            o.simplify = true;
            continue;
        }
        // An option that takes a value has to be named here and also have a branch in the chain
        // below. The chain ends in a plain else for --png, so a name added only here would set
        // pngPath.
        const bool takesValue = arg == "--model" || arg == "--mode" || arg == "--frames" ||
                                arg == "--keys" || arg == "--script" || arg == "--seed" || arg == "--flavour" || arg == "--threads" ||
                                arg == "--raw" || arg == "--depth" || arg == "--png";
        if (!takesValue) return fail("unknown argument '" + arg + "' (see --help)");
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        // The next argument is taken as the value whatever it looks like: "--raw --png" sets
        // rawPath to "--png". The increment keeps the loop from reading it again as an option.
        const std::string& value = args[++i];
        unsigned long n = 0;
        if (arg == "--model") {
            if (value.empty()) return fail("--model needs a file name");
            o.modelPath = value;
        } else if (arg == "--mode") {
            // The limit follows RenderModeCount, but the 12 in the message is fixed text.
            if (!parseNumber(value, RenderModeCount - 1, n)) return fail("--mode must be 0 to 12, not '" + value + "'");
            o.mode = int(n);
        } else if (arg == "--frames") {
            if (!parseNumber(value, 100000000ul, n)) return fail("--frames must be a count of frames, not '" + value + "'");
            o.frames = uint32_t(n);
        } else if (arg == "--keys") {
            // Keys are appended, so a second --keys adds to the first, whereas a repeated --model
            // or --mode replaces the earlier value. A blank value adds no key.
            std::istringstream words(value);
            for (std::string word; words >> word;) {
                Key key;
                if (!parseKeyName(word, key)) return fail("unknown key '" + word + "' (keys: " + scriptKeyNames() + ")");
                o.keys.push_back(key);
            }
        } else if (arg == "--script") {
            const std::string error = parseScript(value, o.script);
            if (!error.empty()) return fail(error);
        } else if (arg == "--seed") {
            if (!parseNumber(value, 65535, n)) return fail("--seed must be 0 to 65535, not '" + value + "'");
            o.seed = uint16_t(n);
        } else if (arg == "--flavour") {
            // An empty value is refused here, which keeps the empty string free to mean that no
            // flavour was chosen.
            if (value != "sse2" && value != "sse3" && value != "sse4.1" && value != "avx")
                return fail("--flavour must be sse2, sse3, sse4.1 or avx, not '" + value + "'");
            o.flavour = value;
        } else if (arg == "--threads") {
            std::string error;
            if (!parseThreadCount(value.c_str(), o.threads, error)) return fail("--threads: " + error);
        } else if (arg == "--raw") {
            o.rawPath = value;
        } else if (arg == "--depth") {
            o.depthPath = value;
        } else {
            o.pngPath = value;
        }
    }
    // The two sides are equal when both sources are given (true == true) and when neither is
    // (false == false), so this one test refuses both cases.
    if (o.builtIn == !o.modelPath.empty()) return fail("give either --model FILE or --builtin");
    return r;
}

}  // namespace vedrik::render
