// The first code of a flavour's test program (vedrik-tests-avx and the
// others). The program's tests are compiled for the flavour, and so are the
// static initialisers that register them with gtest; this file is built
// without any flavour's instruction set and runs before all of them, since
// constructor priority 101 comes before the default.
//
// On a processor without the flavour nothing else of the program runs: it
// exits with VEDRIK_SKIP_WHOLE_PROGRAM, the SKIP_RETURN_CODE of its CTest
// entries. Asked for its test list (as CTest's test discovery does), it lists
// one stand-in test instead, WholeProgram_<flavour>.SkippedWithout<name>,
// which runs into the same exit. Where the flavour runs, the gate sets up the
// flavour's engine (EngineApi::setUp), which the tests that call its drawing
// routines directly rely on.
//
// The build defines VEDRIK_TEST_FLAVOUR (an enumerator of SimdFlavour),
// VEDRIK_TEST_FLAVOUR_SUFFIX (sse2, sse3, sse41 or avx), VEDRIK_TEST_PROGRAM
// and VEDRIK_SKIP_WHOLE_PROGRAM.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "flavours/flavours.h"

#define VEDRIK_GATE_TEXT2(x) #x
#define VEDRIK_GATE_TEXT(x) VEDRIK_GATE_TEXT2(x)

namespace {

constexpr vedrik::SimdFlavour TestFlavour = vedrik::SimdFlavour::VEDRIK_TEST_FLAVOUR;

bool listsTests(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
    return false;
}

void printStandIn(std::FILE* out) {
    std::fprintf(out, "WholeProgram_%s.\n  SkippedWithout%s\n", VEDRIK_GATE_TEXT(VEDRIK_TEST_FLAVOUR_SUFFIX),
                 vedrik::flavourName(TestFlavour));
}

// glibc hands the program's arguments to the constructors of the program
// itself.
__attribute__((constructor(101))) void gateFlavour(int argc, char** argv, char**) {
    if (vedrik::flavourSupported(TestFlavour)) {
        vedrik::VEDRIK_TEST_FLAVOUR_SUFFIX::engineApi.setUp();
        return;
    }
    if (listsTests(argc, argv)) {
        printStandIn(stdout);
        std::fflush(stdout);
        std::_Exit(0);
    }
    std::fprintf(stderr, "%s: this processor lacks %s; the whole program is skipped\n", VEDRIK_TEST_PROGRAM,
                 vedrik::flavourName(TestFlavour));
    std::fflush(stderr);
    std::_Exit(VEDRIK_SKIP_WHOLE_PROGRAM);
}

}  // namespace
