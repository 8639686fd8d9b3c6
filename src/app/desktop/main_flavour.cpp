// One flavour's program. Its engine is compiled for one instruction set, so the
// processor is checked before anything of it runs. The engine has no static
// initializers, and the check needs nothing of it: the build gives this file
// the flavour as VEDRIK_PROGRAM_FLAVOUR (an enumerator of SimdFlavour) and its
// engine's namespace as VEDRIK_PROGRAM_ENGINE.
#include "app/desktop/command_line.h"
#include "flavours/flavours.h"

namespace {

constexpr vedrik::SimdFlavour ProgramFlavour = vedrik::SimdFlavour::VEDRIK_PROGRAM_FLAVOUR;

// Runs before the default-priority initialisers of every other file.
__attribute__((constructor(101))) void checkProcessor() {
    vedrik::exitUnlessFlavourRuns(ProgramFlavour, vedrik::flavourSupported);
}

}  // namespace

int main(int argc, char** argv) {
    vedrik::ShellOptions options;
    int code = vedrik::parseCommandLine(argc, argv, vedrik::programName(ProgramFlavour), options);
    if (code >= 0) return code;
    const vedrik::EngineApi& e = vedrik::VEDRIK_PROGRAM_ENGINE::engineApi;
    e.setUp();
    vedrik::runProgram(vedrik::programName(ProgramFlavour), e, {}, options);
}
