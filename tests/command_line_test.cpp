// The programs' command line and the flavour programs' processor check.
#include <gtest/gtest.h>

#include "app/desktop/command_line.h"

using namespace vedrik;

namespace {

// Stands in for the real processor query, so the expected texts hold on whatever machine runs the
// tests: SSE2 and SSE3 pass, SSE41 and AVX do not.
bool upToSse3(SimdFlavour f) { return f == SimdFlavour::SSE2 || f == SimdFlavour::SSE3; }

TEST(ProcessorCheck, MissingInstructionSetNamesTheProgramsThatRun) {
    EXPECT_EQ(missingFlavourLine(SimdFlavour::AVX, upToSse3),
              "vedrik-avx: this processor lacks AVX; programs that run here: vedrik-sse2 vedrik-sse3 vedrik");
    EXPECT_EQ(missingFlavourLine(SimdFlavour::SSE41, upToSse3),
              "vedrik-sse4.1: this processor lacks SSE4.1; programs that run here: vedrik-sse2 vedrik-sse3 vedrik");
    // An empty string is the answer for a flavour that runs.
    EXPECT_EQ(missingFlavourLine(SimdFlavour::SSE3, upToSse3), "");
}

// The check the flavour programs run before anything else, on a processor
// that stops at SSE3: it ends the program with its line and code 1, and lets
// a flavour that runs go on.
TEST(ProcessorCheck, MissingInstructionSetEndsTheProgramWithItsLine) {
    // EXPECT_EXIT runs the call in a child process and matches the pattern against its stderr; ^
    // and \n$ leave no room for output before or after the line.
    EXPECT_EXIT(exitUnlessFlavourRuns(SimdFlavour::AVX, upToSse3), testing::ExitedWithCode(1),
                "^vedrik-avx: this processor lacks AVX; programs that run here: vedrik-sse2 vedrik-sse3 vedrik\n$");
    EXPECT_EXIT(exitUnlessFlavourRuns(SimdFlavour::SSE41, upToSse3), testing::ExitedWithCode(1),
                "^vedrik-sse4.1: this processor lacks SSE4.1;");
    // These two run in the test process itself, so an exit here would end the whole test program.
    exitUnlessFlavourRuns(SimdFlavour::SSE3, upToSse3);
    exitUnlessFlavourRuns(SimdFlavour::SSE2, upToSse3);
}

TEST(CommandLine, ModelAndFpsOptionOrErrors) {
    struct Case {
        std::vector<const char*> args;
        // -1 when the program should go on, 0 after --help or --version, 2 on a usage error.
        int code;
        const char* model;
        bool fps;
        bool simplify = false;
        int scale = 1;
    };
    // A rejected scale leaves the default: "--scale 5" expects code 2 with scale still 1. A second
    // path is an error that keeps the first.
    const Case cases[] = {
        {{"vedrik"}, -1, nullptr, false},
        {{"vedrik", "rock.3ds"}, -1, "rock.3ds", false},
        {{"vedrik", "--fps", "rock.3ds"}, -1, "rock.3ds", true},
        {{"vedrik", "--simplify", "statue.obj"}, -1, "statue.obj", false, true},
        {{"vedrik", "statue.stl", "--simplify", "--fps"}, -1, "statue.stl", true, true},
        {{"vedrik", "--", "-odd name.3ds"}, -1, "-odd name.3ds", false},
        {{"vedrik", "--help"}, 0, nullptr, false},
        {{"vedrik", "--version"}, 0, nullptr, false},
        {{"vedrik", "--frobnicate"}, 2, nullptr, false},
        {{"vedrik", "a.3ds", "b.3ds"}, 2, "a.3ds", false},
        {{"vedrik", "--scale", "2", "a.3ds"}, -1, "a.3ds", false, false, 2},
        {{"vedrik", "--scale=4"}, -1, nullptr, false, false, 4},
        {{"vedrik", "--scale=1"}, -1, nullptr, false, false, 1},
        {{"vedrik", "--scale", "0"}, 2, nullptr, false},
        {{"vedrik", "--scale", "5"}, 2, nullptr, false},
        {{"vedrik", "--scale", "22"}, 2, nullptr, false},
        {{"vedrik", "--scale=2x"}, 2, nullptr, false},
        {{"vedrik", "--scale"}, 2, nullptr, false},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so no option carries over from the one before.
        ShellOptions options;
        std::vector<char*> argv;
        // The strings are literals, so the parser must not write to them. No null pointer ends
        // this argv: for the bare "--scale" row argc is 2 and argv[2] must not be read.
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = parseCommandLine(int(argv.size()), argv.data(), "vedrik", options);
        // Both captures end before the checks, so that failure messages are not swallowed.
        testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        std::string line = c.args.size() > 1 ? c.args[1] : "";
        EXPECT_EQ(code, c.code) << line;
        // A null path compares as "", so the two count as equal here.
        EXPECT_STREQ(options.modelPath ? options.modelPath : "", c.model ? c.model : "") << line;
        EXPECT_EQ(options.showFps, c.fps) << line;
        EXPECT_EQ(options.simplify, c.simplify) << line;
        EXPECT_EQ(options.scale, c.scale) << line;
        // Something must reach stderr exactly when the code is 2.
        EXPECT_EQ(err.empty(), c.code != 2) << line;
    }
}

}  // namespace
