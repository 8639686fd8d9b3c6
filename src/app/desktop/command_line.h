#pragma once
// The programs' command line and the processor check of the flavour programs.
#include <span>
#include <string>

#include "engine/engine_api.h"

namespace vedrik {

struct ShellOptions {
    const char* modelPath = nullptr;  // given on the command line: no chooser
    bool showFps = false;             // print the frame rate every five seconds
    bool simplify = false;            // simplify a model too large to show without asking
    int threads = 1;                  // workers, 1 to MaxWorkers
    int scale = 1;                    // window enlarged 1 to 4 times
};

// The program name of each flavour: vedrik-sse2, vedrik-sse3, vedrik-sse4.1, vedrik-avx.
const char* programName(SimdFlavour flavour);

// Parses `[--fps] [--simplify] [--threads N] [--scale N] [MODEL]`, `--help` (or `-h`) and
// `--version`:
//   --fps          options.showFps: the frame rate every five seconds, and
//                  what was simplified
//   --simplify     options.simplify: a model too large for the store is
//                  simplified without asking
//   --threads N    options.threads: drawing threads, 1 to 256, 0 for one per
//                  processor this process may run on (parseThreadCount);
//                  also written --threads=N
//   --scale N      options.scale: the window N times larger, 1 to 4; also
//                  written --scale=N
//   --help, -h     prints the usage text, returns 0
//   --version      prints the program name and version, returns 0
//   --             ends the options: what follows is the model path
//   MODEL          options.modelPath, at most one; "-" alone is a path
// Options and the model path may come in any order. Returns -1 when the
// program should go on with `options` set, else the exit code after the text
// it printed: 0 for --help and --version, 2 for an unknown option, a bad or
// missing thread count or scale, or a second model path (a line on stderr).
int parseCommandLine(int argc, char** argv, const char* program, ShellOptions& options);

// The line a flavour program prints when this processor lacks its
// instruction set, naming the programs that do run here; empty when it runs.
std::string missingFlavourLine(SimdFlavour flavour, bool (*supported)(SimdFlavour));
// The flavour programs' processor check: when `supported` says no, prints
// that line to stderr and ends the process with exit code 1 at once, running
// no exit handlers. Uses nothing of any engine.
void exitUnlessFlavourRuns(SimdFlavour flavour, bool (*supported)(SimdFlavour));

// Runs the window of `program` on `engine`, holding `held` (the engines the
// processor runs, set up; empty for `engine` alone) for F6 and the
// difference view, until it ends the process.
[[noreturn]] void runProgram(const char* program, const EngineApi& engine, std::span<const EngineApi* const> held,
                             const ShellOptions& options);

}  // namespace vedrik
