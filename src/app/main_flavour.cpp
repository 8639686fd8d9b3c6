// One flavour's program. Its engine is compiled for one instruction set, so the
// processor is checked before anything else runs, static initialisers included.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "flavours/flavours.h"

namespace {

const vedrik::EngineApi& programEngine() { return vedrik::VEDRIK_PROGRAM_ENGINE::engineApi; }

// Runs before the default-priority initialisers of every other file.
__attribute__((constructor(101))) void checkProcessor() {
    std::string line = vedrik::missingFlavourLine(programEngine().flavour, vedrik::flavourSupported);
    if (line.empty()) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const vedrik::EngineApi& e = programEngine();
    vedrik::ShellOptions options;
    int code = vedrik::parseCommandLine(argc, argv, vedrik::programName(e.flavour), options);
    if (code >= 0) return code;
    vedrik::runProgram(e, options);
}
