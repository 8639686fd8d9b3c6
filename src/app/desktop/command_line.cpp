/*
 * Turns the argument vector into ShellOptions and words the refusal a flavour program prints on a
 * processor it cannot run on. Parsing walks the arguments once, left to right, and stops at the
 * first error, --help or --version, so options may be partly filled when an exit code comes back.
 * The processor check goes from exitUnlessFlavourRuns to missingFlavourLine, which puts its
 * questions to the caller's predicate and takes names from programName. Names and refusal both
 * expand VEDRIK_FLAVOUR_LIST, so a row added there reaches both.
 */
#include "app/desktop/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/desktop/platform.h"
#include "app/testbed/key_table.h"
#include "flavours/flavours.h"
#include "flavours/thread_count.h"

namespace vedrik {

// Each list row becomes one if whose result joins "vedrik-" to the row's option at compile time,
// so option must be a string literal and the returned pointer is never freed. A flavour without a
// row gets plain "vedrik".
const char* programName(SimdFlavour flavour) {
#define VEDRIK_FLAVOUR_PROGRAM(space, enumerator, name, option, feature, flag) \
    if (flavour == SimdFlavour::enumerator) return "vedrik-" option;
    VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_PROGRAM)
#undef VEDRIK_FLAVOUR_PROGRAM
    return "vedrik";
}

namespace {

// The text is a printf format whose two conversions take program and the key help, so a literal
// percent sign added to it must be doubled. The ranges are typed out and do not follow
// MaxWindowScale.
void printHelp(const char* program) {
    std::printf(
        "Usage: %s [--fps] [--simplify] [--threads N] [--scale N] [MODEL]\n"
        "Spins a model in a window, drawn in software in thirteen render modes: a 3DS\n"
        "file, or OBJ, glTF, GLB, PLY, STL, OFF and the other formats the import helper\n"
        "vedrik-import reads (in a child process, beside the program).\n"
        "Without MODEL a file chooser asks for one.\n"
        "A model of more than 8333 vertices or faces is too large to show as it is: a\n"
        "message box offers to simplify it until it fits, or to quit; with --simplify\n"
        "it is simplified without asking.\n"
        "\n"
        "  --fps       print the frame rate every five seconds, and what was simplified\n"
        "  --simplify  simplify a model that is too large without asking\n"
        "  --threads N draw each frame on N threads, 1 to 256 (default 1), 0 for one per\n"
        "              processor this program may run on; the pictures are the same\n"
        "  --scale N   show the window N times larger, 1 to 4 (default 1), each pixel\n"
        "              enlarged; the frames are the same; refused when the window would\n"
        "              not fit the screen\n"
        "  --help      show this text\n"
        "  --version   show the version\n"
        "\n"
        "Keys:\n"
        "%s"
        "\n"
        "Pictures (F12) go to the pictures folder, XDG_PICTURES_DIR as set in the\n"
        "environment or in ~/.config/user-dirs.dirs, else the current folder, named after\n"
        "the model, the mode, the frame's number since start and the flavour; a file is\n"
        "never overwritten.\n"
        "\n"
        "Exit codes: 0 quit, window closed or chooser cancelled; 1 the model could not\n"
        "be shown (a message box says why), no display, drawing threads the system would\n"
        "not start, or a processor without this program's instruction set; 2 a bad\n"
        "command line, or a --scale whose window would not fit the screen. SIGINT and\n"
        "SIGTERM end the program at once, whatever box or chooser is open, by that\n"
        "signal (a shell reports 128 + its number); the chooser and boxes go with it.\n",
        program, keyHelpText().c_str());
}

}  // namespace

int parseCommandLine(int argc, char** argv, const char* program, ShellOptions& options) {
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A lone "-" and an empty argument fail this test and count as the model path.
        if (!optionsEnd && arg[0] == '-' && arg[1] != '\0') {
            if (std::strcmp(arg, "--") == 0) {
                optionsEnd = true;
            } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
                printHelp(program);
                return 0;
            } else if (std::strcmp(arg, "--version") == 0) {
                std::printf("%s %s\n", program, VEDRIK_VERSION);
                return 0;
            } else if (std::strcmp(arg, "--fps") == 0) {
                options.showFps = true;
            } else if (std::strcmp(arg, "--simplify") == 0) {
                options.simplify = true;
            } else if (std::strcmp(arg, "--scale") == 0 || std::strncmp(arg, "--scale=", 8) == 0) {
                // Index 7 is just past "--scale": with '=' there the value is the rest of this
                // argument, otherwise the next argument is consumed whatever it looks like, so
                // "--scale --fps" is refused.
                const char* value = arg[7] == '=' ? arg + 8 : (i + 1 < argc ? argv[++i] : nullptr);
                // Exactly one character is accepted, so "02" and an empty "--scale=" fail. This
                // test and the digit subtraction below work only while MaxWindowScale is at most
                // 9.
                if (!value || std::strlen(value) != 1 || value[0] < '1' || value[0] > '0' + platform::MaxWindowScale) {
                    std::fprintf(stderr, "%s: --scale: %s; see %s --help\n", program,
                                 value ? "a whole number from 1 to 4" : "needs a number from 1 to 4", program);
                    return 2;
                }
                options.scale = value[0] - '0';
            } else if (std::strcmp(arg, "--threads") == 0 || std::strncmp(arg, "--threads=", 10) == 0) {
                const char* value = arg[9] == '=' ? arg + 10 : (i + 1 < argc ? argv[++i] : nullptr);
                std::string error;
                if (!value || !parseThreadCount(value, options.threads, error)) {
                    std::fprintf(stderr, "%s: --threads: %s; see %s --help\n", program,
                                 value ? error.c_str() : "needs a count", program);
                    return 2;
                }
            } else {
                std::fprintf(stderr, "%s: unknown option '%s'; see %s --help\n", program, arg, program);
                return 2;
            }
            continue;
        }
        // The pointer doubles as the "already given" mark, so even an empty first path makes a
        // second one an error.
        if (options.modelPath) {
            std::fprintf(stderr, "%s: one model file at most; see %s --help\n", program, program);
            return 2;
        }
        // Points into argv without copying, so argv must outlive options.
        options.modelPath = arg;
    }
    return -1;
}

std::string missingFlavourLine(SimdFlavour flavour, bool (*supported)(SimdFlavour)) {
    if (supported(flavour)) return {};
    std::string line = std::string(programName(flavour)) + ": this processor lacks " + flavourName(flavour) +
                       "; programs that run here:";
#define VEDRIK_FLAVOUR_RUNS(space, enumerator, name, option, feature, flag) \
    if (supported(SimdFlavour::enumerator)) line += std::string(" ") + programName(SimdFlavour::enumerator);
    // Adds each supported row's program; "vedrik" then follows unconditionally. Where only SSE2 is
    // supported, the AVX program's line ends "programs that run here: vedrik-sse2 vedrik".
    VEDRIK_FLAVOUR_LIST(VEDRIK_FLAVOUR_RUNS)
#undef VEDRIK_FLAVOUR_RUNS
    line += " vedrik";
    return line;
}

void exitUnlessFlavourRuns(SimdFlavour flavour, bool (*supported)(SimdFlavour)) {
    const std::string line = missingFlavourLine(flavour, supported);
    if (line.empty()) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // Skips static destructors as well as exit handlers: main_flavour.cpp calls this from an early
    // constructor, before other files' default-priority initialisers have run. _Exit need not
    // flush streams, hence the fflush before it.
    std::_Exit(1);
}

}  // namespace vedrik
