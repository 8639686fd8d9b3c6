// The test bed's keys beyond the seven command keys, as a shell delivers
// them, without a window: what they change in the frame loop's
// state and the engines, and that they leave what a frame shows alone. The
// parts they use (the numbers line, the frame times, the difference view)
// with hand-worked values.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <memory>

#include "app/testbed/difference_view.h"
#include "app/testbed/frame_times.h"
#include "app/testbed/key_codes.h"
#include "app/testbed/key_table.h"
#include "app/testbed/numbers_line.h"
#include "app/testbed/test_bed.h"
#include "core/surface_layout.h"
#include "core/worker_pool.h"
#include "flavours/flavours.h"
#include "import/model_loader.h"
#include "support/engine_runs.h"
#include "support/fake_shell.h"
#include "support/paths.h"

using namespace vedrik;
using vedrik::test::supportedEngines;

namespace {

// The ids of this process's threads.
std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

std::vector<uint8_t> bytesOf(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

class ToolKeys : public testing::Test {
protected:
    void SetUp() override {
        engines = supportedEngines();
        startBed(engines);
    }
    void startBed(std::span<const EngineApi* const> held) {
        TestBedOptions options;
        options.modelPath = test::sampleModelPath();
        bed = std::make_unique<TestBed>(shell, held, *engines.front(), options);
        bed->start();
        ASSERT_TRUE(bed->running()) << (shell.messages.empty() ? "" : shell.messages.back());
    }
    void TearDown() override {
        std::string error;
        for (const EngineApi* e : engines) e->setWorkers(1, error);
    }
    void press(int key) { bed->handle(test::keyDown(key)); }
    const EngineApi& engine() const { return bed->engine(); }

    test::FakeShell shell;
    std::unique_ptr<TestBed> bed;
    std::vector<const EngineApi*> engines;
};

TEST_F(ToolKeys, PauseStepAndNumbersChangeOnlyTheLoopsState) {
    const auto lights = bytesOf(engine().lightSet, sizeof *engine().lightSet);
    const PauseStep& pause = bed->pause();

    press(VirtualKey::P);  // pauses at the next frame drawn
    EXPECT_TRUE(pause.pauseAsked());
    EXPECT_FALSE(pause.paused());
    EXPECT_TRUE(pause.wantsFrame());
    bed->turn({});
    EXPECT_TRUE(pause.paused());
    EXPECT_FALSE(pause.wantsFrame());
    const ViewState view = *engine().view;  // the counter after the paused frame

    press(VirtualKey::Period);  // paused: the next frame
    EXPECT_TRUE(pause.stepAsked());
    bed->turn({});
    EXPECT_FALSE(pause.stepAsked());

    press(VirtualKey::F1);  // a command key while paused: drawn again
    EXPECT_TRUE(pause.redrawAsked());
    bed->turn({});
    EXPECT_FALSE(pause.redrawAsked());
    press(VirtualKey::F1);

    const CaptionStrip& strip = bed->strip();
    press(VirtualKey::F5);
    EXPECT_TRUE(strip.numbersShown());
    press(VirtualKey::F5);
    EXPECT_FALSE(strip.numbersShown());

    press(VirtualKey::P);  // resumes
    EXPECT_FALSE(pause.paused());
    EXPECT_TRUE(pause.wantsFrame());
    bed->turn({});  // the paused frame's state again, drawn once more

    ViewState after = *engine().view;
    after.frameCounter = (after.frameCounter - 2) & 255;  // the step and the frame after the resume
    EXPECT_EQ(std::memcmp(&after, &view, sizeof view), 0);
    EXPECT_EQ(bytesOf(engine().lightSet, sizeof *engine().lightSet), lights);
}

TEST_F(ToolKeys, BracketsHalveAndDoubleTheThreadsWithinOneAndTheProcessors) {
    const int most = std::min(processorsAvailable(), MaxWorkers);
    EXPECT_EQ(engine().workers(), 1);
    press(VirtualKey::LeftBracket);
    EXPECT_EQ(engine().workers(), 1);
    int expected = 1;
    for (int i = 0; i < 12; ++i) {
        press(VirtualKey::RightBracket);
        expected = std::min(expected * 2, most);
        EXPECT_EQ(engine().workers(), expected);
    }
    EXPECT_EQ(engine().workers(), most);
    press(VirtualKey::LeftBracket);
    EXPECT_EQ(engine().workers(), std::max(most / 2, 1));
}

TEST_F(ToolKeys, F6StepsThroughTheFlavoursCarryingStateAndThreads) {
    std::string error;
    ASSERT_TRUE(engine().setWorkers(2, error)) << error;
    press(VirtualKey::Space);
    press(VirtualKey::F3);
    engine().newRandomLightsSeeded(1234);
    engine().renderAndAdvance();
    const EngineApi* first = &engine();
    for (size_t step = 1; step <= engines.size(); ++step) {
        const EngineApi& from = engine();
        const ViewState view = *from.view;
        const auto lights = bytesOf(from.lightSet, sizeof *from.lightSet);
        const auto vertices = bytesOf(from.mesh->vertices, sizeof(Float3) * from.mesh->vertexCount);
        const std::vector<uint32_t> shown(from.frameBuffer, from.frameBuffer + FramePixels);
        const uint32_t* const shownArray = from.frameBuffer;
        press(VirtualKey::F6);
        const EngineApi& to = engine();
        if (engines.size() == 1) {
            EXPECT_EQ(&to, &from);
            break;
        }
        EXPECT_EQ(&to, engines[step % engines.size()]) << "step " << step;
        const ViewState carried = *to.view;
        EXPECT_EQ(std::memcmp(&carried, &view, sizeof view), 0);
        EXPECT_EQ(bytesOf(to.lightSet, sizeof *to.lightSet), lights);
        EXPECT_EQ(bytesOf(to.mesh->vertices, sizeof(Float3) * to.mesh->vertexCount), vertices);
        // The surfaces changed hands: the frame shown is the same array.
        EXPECT_EQ(to.frameBuffer, shownArray);
        EXPECT_NE(from.frameBuffer, to.frameBuffer);
        EXPECT_EQ(std::memcmp(to.frameBuffer, shown.data(), FramePixels * 4), 0);
        EXPECT_EQ(to.workers(), 2);
        EXPECT_EQ(from.workers(), 2);  // the one left behind keeps its workers, asleep
    }
    EXPECT_EQ(&engine(), first);
}

// Once every engine has its workers, F6 round and round starts no thread and
// stops none: the process's threads stay the same ones.
TEST_F(ToolKeys, F6BackAndForthStartsNoThreads) {
    if (engines.size() < 2) GTEST_SKIP() << "this processor runs one flavour only";
    std::string error;
    ASSERT_TRUE(engine().setWorkers(3, error)) << error;
    for (size_t step = 0; step < engines.size(); ++step) press(VirtualKey::F6);
    for (const EngineApi* e : engines) ASSERT_EQ(e->workers(), 3) << e->name;
    const std::set<std::string> threads = threadIds();
    for (size_t step = 0; step < 3 * engines.size() + 1; ++step) {
        press(VirtualKey::F6);
        engine().renderAndAdvance();
    }
    EXPECT_EQ(threadIds(), threads);
    EXPECT_GE(threads.size(), 1 + 2 * engines.size());  // the caller and two workers of each engine
}

TEST_F(ToolKeys, F6InAProgramOfOneFlavourChangesNothing) {
    startBed({});  // the engine in use alone
    const EngineApi* only = &engine();
    press(VirtualKey::F6);
    EXPECT_EQ(&engine(), only);
    EXPECT_NE(bed->strip().currentNotice().find("alone"), std::string::npos) << bed->strip().currentNotice();
}

// F and S, a page's second keys for F6 and F12 (which some browsers keep),
// are a browser's alone: the window takes neither, and lists neither.
TEST_F(ToolKeys, TheBrowsersSecondKeysAreItsAlone) {
    const EngineApi* shown = &engine();
    press(VirtualKey::S);
    press(VirtualKey::F);
    EXPECT_TRUE(shell.pictureNames.empty());
    EXPECT_EQ(&engine(), shown);
    EXPECT_EQ(keyHelpText().find("F12 S"), std::string::npos) << keyHelpText();

    TestBedOptions options;
    options.modelPath = test::sampleModelPath();
    options.browserKeys = true;
    TestBed page(shell, engines, *engines.front(), options);
    page.start();
    ASSERT_TRUE(page.running());
    page.handle(test::keyDown(VirtualKey::S));
    EXPECT_EQ(shell.pictureNames, std::vector<std::string>{"sample-mode00-frame001-sse2"});
    page.handle(test::keyDown(VirtualKey::F));
    if (engines.size() > 1) {
        EXPECT_EQ(&page.engine(), engines[1]);
    }
    const std::string& list = keyHelpText(true);
    EXPECT_NE(list.find("  F6 F   next flavour"), std::string::npos) << list;
    EXPECT_NE(list.find("  F12 S  save the frame as a PNG (the browser downloads it)"), std::string::npos) << list;
}

// A seed for Tab, a frame to pause with, and a ceiling and note for the
// threads: what a page asks of the test bed for its tests and its server.
TEST_F(ToolKeys, SeededTabPauseAtAFrameAndTheThreadsNote) {
    TestBedOptions options;
    options.modelPath = test::sampleModelPath();
    options.tabSeed = 4321;
    options.pauseAtFrame = 3;
    options.mostThreads = 1;
    options.threadsNote = "one thread: why";
    TestBed page(shell, engines, *engines.front(), options);
    page.start();
    ASSERT_TRUE(page.running());
    for (int turn = 0; turn < 5; ++turn) page.turn({});
    EXPECT_TRUE(page.pause().paused());
    EXPECT_EQ(page.pause().shownCounter(), 2u);
    EXPECT_EQ(page.engine().view->frameCounter, 3u);
    const Event tab = test::keyDown(VirtualKey::Tab);
    page.turn({&tab, 1});
    const auto lights = bytesOf(page.engine().lightSet, sizeof *page.engine().lightSet);
    page.engine().newRandomLightsSeeded(4321);
    EXPECT_EQ(bytesOf(page.engine().lightSet, sizeof *page.engine().lightSet), lights);
    const Event more = test::keyDown(VirtualKey::RightBracket);
    page.turn({&more, 1});
    EXPECT_EQ(page.engine().workers(), 1);
    EXPECT_EQ(page.strip().currentNotice(), "one thread: why");
}

TEST(NumbersLine, NamesTheTimesFlavourThreadsFacesAndDifferences) {
    struct Case {
        Numbers numbers;
        const char* line;
    };
    const Case cases[] = {
        {{1.844, 412.4, "AVX", 4, 5000, -1, ""}, "1.84 ms  412 fps  AVX  4 threads  5000 faces"},
        {{0, 0, "SSE2", 1, 1, -1, ""}, "0.00 ms  0 fps  SSE2  1 thread  1 face"},
        {{12.5, 80, "SSE4.1", 2, 12, 0, "SSE3", "colour or depth"},
         "12.50 ms  80 fps  SSE4.1  2 threads  12 faces  0 pixels differ from SSE3 in colour or depth"},
        {{2, 500, "AVX", 1, 8, 1, "SSE3", "colour"},
         "2.00 ms  500 fps  AVX  1 thread  8 faces  1 pixel differs from SSE3 in colour"},
        {{2, 500, "AVX", 1, 8, 36652, "SSE3", "colour or depth"},
         "2.00 ms  500 fps  AVX  1 thread  8 faces  36652 pixels differ from SSE3 in colour or depth"},
        // Paused: the last frame rate would be stale.
        {{1.5, 412, "AVX", 1, 8, -1, "", "", true}, "1.50 ms  paused  AVX  1 thread  8 faces"},
    };
    for (const Case& c : cases) EXPECT_EQ(numbersLine(c.numbers), c.line);
}

TEST(FrameTimes, MeansOfTheLast64FramesSkippingIntervalsAfterAPause) {
    FrameTimes times;
    EXPECT_EQ(times.meanDrawMs(), 0);
    EXPECT_EQ(times.medianDrawMs(), 0);
    EXPECT_EQ(times.framesPerSecond(), 0);
    // 100 frames of 9 ms drawn 20 ms apart, then 64 of 1 ms drawn 4 ms apart:
    // only the last 64 count.
    for (int i = 0; i < 100; ++i) times.add(0.009, i == 0 ? -1 : 0.020);
    EXPECT_DOUBLE_EQ(times.meanDrawMs(), 9.0);
    EXPECT_DOUBLE_EQ(times.framesPerSecond(), 50.0);
    for (int i = 0; i < 64; ++i) times.add(0.001, 0.004);
    EXPECT_NEAR(times.meanDrawMs(), 1.0, 1e-12);
    EXPECT_NEAR(times.framesPerSecond(), 250.0, 1e-9);
    // A frame after a pause: its draw counts, the long wait before it not.
    times.add(0.001, -1);
    EXPECT_NEAR(times.framesPerSecond(), 250.0, 1e-9);
}

TEST(FrameTimes, MedianOfTheKeptFramesIgnoresTheFewSlowOnes) {
    FrameTimes times;
    // Three frames, not yet a full ring: the middle of 1, 7 and 2 ms.
    for (double ms : {1.0, 7.0, 2.0}) times.add(ms / 1000, -1);
    EXPECT_NEAR(times.medianDrawMs(), 2.0, 1e-12);
    // 100 frames of 9 ms, then 64 frames of which 60 take 2 ms and 4 take
    // 50 ms (the mean would say 5): only the last 64 count.
    for (int i = 0; i < 100; ++i) times.add(0.009, -1);
    for (int i = 0; i < 64; ++i) times.add(i % 16 == 5 ? 0.050 : 0.002, -1);
    EXPECT_NEAR(times.medianDrawMs(), 2.0, 1e-12);
    EXPECT_NEAR(times.meanDrawMs(), 5.0, 1e-12);
    // Even count: the upper of the middle two (frames of 1 and 3 ms).
    FrameTimes even;
    for (double ms : {3.0, 1.0, 3.0, 1.0}) even.add(ms / 1000, -1);
    EXPECT_NEAR(even.medianDrawMs(), 3.0, 1e-12);
}

TEST(DifferenceView, MagentaWhereColourOrDepthDiffersElseAQuarterOfTheFrame) {
    const uint32_t frame[4] = {0xFF8040FC, 0xFF8040FC, 0x00FFFFFF, 0xFF123456};
    const uint32_t depth[4] = {7, 7, 7, 7};
    const uint32_t otherFrame[4] = {0xFF8040FC, 0xFF8040FD, 0x01FFFFFF, 0xFF123456};
    const uint32_t otherDepth[4] = {7, 7, 7, 6};
    uint32_t out[4];
    EXPECT_EQ(differenceView({frame, depth}, {otherFrame, otherDepth}, out, 4), 3);
    EXPECT_EQ(out[0], 0xFF20103Fu);  // 0x80 >> 2, 0x40 >> 2, 0xFC >> 2
    EXPECT_EQ(out[1], DifferenceColour);  // one colour bit
    EXPECT_EQ(out[2], DifferenceColour);  // the fourth byte alone
    EXPECT_EQ(out[3], DifferenceColour);  // the depth alone
    EXPECT_EQ(differenceView({frame, depth}, {frame, depth}, out, 4), 0);
    // Colour only: the depth alone no longer counts.
    EXPECT_EQ(differenceView({frame, depth}, {otherFrame, otherDepth}, out, 4, false), 2);
    EXPECT_EQ(out[3], 0xFF040D15u);  // 0x12 >> 2, 0x34 >> 2, 0x56 >> 2
}

}  // namespace
