#pragma once
// The programs' command line and the processor check of the flavour programs.
#include <string>

#include "app/shell.h"

namespace vedrik {

// The program name of each flavour: vedrik-sse2, vedrik-sse3, vedrik-sse4.1, vedrik-avx.
const char* programName(SimdFlavour flavour);

// Parses `[--fps] [MODEL]`, `--help` and `--version`. Returns -1 when the
// program should go on with `options` set, else the exit code after the
// text it printed.
int parseCommandLine(int argc, char** argv, const char* program, ShellOptions& options);

// The line a flavour program prints when this processor lacks its
// instruction set, naming the programs that do run here; empty when it runs.
std::string missingFlavourLine(SimdFlavour flavour, bool (*supported)(SimdFlavour));
// The flavour programs' processor check: when `supported` says no, prints
// that line to stderr and ends the process with exit code 1 at once, running
// no exit handlers. Uses nothing of any engine.
void exitUnlessFlavourRuns(SimdFlavour flavour, bool (*supported)(SimdFlavour));

// useEngine, startUp, runFrameLoop.
[[noreturn]] void runProgram(const EngineApi& engine, const ShellOptions& options);

}  // namespace vedrik
