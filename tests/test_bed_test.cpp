// The test bed's own rules, one turn at a time with a shell that answers
// at once (or holds its boxes open, as a browser's stay): picture names that
// reproduce their frame, "paused" in the strip, a key's result over a
// notice, the difference view's steps, one box at a time, and what F1 and
// Esc do and do not change.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/testbed/key_codes.h"
#include "app/testbed/test_bed.h"
#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/fake_shell.h"
#include "support/paths.h"

using namespace vedrik;
using vedrik::test::supportedEngines;

namespace {

class TestBedRules : public testing::Test {
protected:
    void start(std::span<const EngineApi* const> held, const EngineApi& first) {
        TestBedOptions options;
        options.modelPath = test::sampleModelPath();
        bed = std::make_unique<TestBed>(shell, held, first, options);
        bed->start();
        ASSERT_TRUE(bed->running()) << (shell.messages.empty() ? "" : shell.messages.back());
    }
    void SetUp() override { start({}, sse2::engineApi); }
    void press(int key) { bed->handle(test::keyDown(key)); }
    void turns(int n) {
        for (int i = 0; i < n; ++i) bed->turn({});
    }

    test::FakeShell shell;
    std::unique_ptr<TestBed> bed;
};

// F12 names the frame by its number since start and the flavour, and
// vedrik-render's --frames N of a fresh start draws that same frame: past
// the spin's 256 frames, and with a pause and redraws on the way.
TEST_F(TestBedRules, PictureNameGivesTheFramesThatDrawItAgain) {
    press(VirtualKey::Space);  // mode 1
    turns(290);
    press(VirtualKey::P);
    turns(1);                  // frame 291, held
    press(VirtualKey::F5);     // redrawn: still frame 291
    turns(1);
    press(VirtualKey::Period);  // frame 292
    turns(1);
    press(VirtualKey::F12);
    ASSERT_EQ(shell.pictureNames.size(), 1u);
    EXPECT_EQ(shell.pictureNames[0], "sample-mode01-frame292-sse2");

    const EngineApi& fresh = sse2::engineApi;
    const std::vector<uint32_t> picture = shell.lastPicture;
    const std::vector<uint8_t> bytes = test::readFileBytes(test::sampleModelPath());
    ASSERT_TRUE(fresh.startEngine(bytes.data(), uint32_t(bytes.size())).ok());
    fresh.writable.view->renderMode = 1;
    for (int f = 0; f < 292; ++f) fresh.renderAndAdvance();
    EXPECT_EQ(std::memcmp(fresh.frameBuffer, picture.data(), FramePixels * 4), 0);
}

TEST_F(TestBedRules, PausedIsSaidInTheStripAndInTheNumbersLine) {
    turns(2);
    EXPECT_EQ(bed->strip().shownText(), "");
    press(VirtualKey::P);
    turns(1);
    EXPECT_EQ(bed->strip().shownText(), "paused");
    press(VirtualKey::F5);
    turns(1);
    const std::string line = bed->strip().shownText();
    EXPECT_NE(line.find("  paused  SSE2  1 thread  "), std::string::npos) << line;
    EXPECT_EQ(line.find("fps"), std::string::npos) << line;
    press(VirtualKey::F5);
    turns(1);
    EXPECT_EQ(bed->strip().shownText(), "paused");
    press(VirtualKey::P);
    turns(1);
    EXPECT_EQ(bed->strip().shownText(), "");
}

TEST_F(TestBedRules, AKeysResultReplacesANoticeAtOnce) {
    press(VirtualKey::LeftBracket);  // one thread already: a notice
    turns(1);
    EXPECT_EQ(bed->strip().shownText(), "1 thread, the fewest");
    press(VirtualKey::F5);
    EXPECT_EQ(bed->strip().currentNotice(), "");
    turns(1);  // the same instant on the shell's clock: the notice's time is not up
    EXPECT_NE(bed->strip().shownText().find(" ms  "), std::string::npos) << bed->strip().shownText();
}

TEST_F(TestBedRules, OneBoxAtATimeAndKeysWhileItIsOpenAreDropped) {
    shell.holdMessages = true;
    press(VirtualKey::H);
    EXPECT_TRUE(bed->waitingForPerson());
    const uint8_t mode = bed->engine().view->renderMode;
    press(VirtualKey::H);
    press(VirtualKey::Space);
    turns(1);
    EXPECT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(bed->engine().view->renderMode, mode);
    shell.openMessages.front()();
    shell.openMessages.clear();
    EXPECT_FALSE(bed->waitingForPerson());
    press(VirtualKey::Space);
    EXPECT_EQ(bed->engine().view->renderMode, (mode + 1) % 13);
    press(VirtualKey::H);
    EXPECT_EQ(shell.messages.size(), 2u);
}

// F1 complements the trail flag and nothing else: the built-in flag stays
// off and the sample model's 4000 vertices and 8000 faces stay as they were.
TEST_F(TestBedRules, F1ChangesTheTrailAlone) {
    const EngineApi& e = bed->engine();
    ASSERT_EQ(e.view->trailEffect, 0x00);
    ASSERT_EQ(e.view->builtInModel, 0x00);
    ASSERT_EQ(e.mesh->vertexCount, 4000);
    ASSERT_EQ(e.mesh->faceCount, 8000);
    const std::vector<uint8_t> vertices(reinterpret_cast<const uint8_t*>(e.mesh->vertices),
                                        reinterpret_cast<const uint8_t*>(e.mesh->vertices + 4000));
    const ViewState before = *e.view;
    press(VirtualKey::F1);
    EXPECT_EQ(e.view->trailEffect, 0xFF);
    EXPECT_EQ(e.view->builtInModel, 0x00);
    EXPECT_EQ(e.view->renderMode, before.renderMode);
    EXPECT_EQ(e.view->frameCounter, before.frameCounter);
    EXPECT_EQ(std::memcmp(&e.view->projectionScale, &before.projectionScale, 4), 0);
    EXPECT_EQ(e.mesh->vertexCount, 4000);
    EXPECT_EQ(e.mesh->faceCount, 8000);
    EXPECT_EQ(std::memcmp(e.mesh->vertices, vertices.data(), vertices.size()), 0);
    EXPECT_EQ(bed->modelLabel(), test::sampleModelPath());
}

TEST_F(TestBedRules, EscEndsTheRunWithCodeZero) {
    turns(3);
    press(VirtualKey::Escape);
    const TurnResult r = bed->turn({});
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(bed->exitCode(), 0);
}

// D: off, colour and depth, colour only, off; the numbers line says which.
TEST(TestBedDifference, DStepsThroughColourAndDepthThenColourOnly) {
    std::vector<const EngineApi*> engines = supportedEngines();
    const EngineApi* sse3 = nullptr;
    for (const EngineApi* e : engines)
        if (e->flavour == SimdFlavour::SSE3) sse3 = e;
    if (!sse3) GTEST_SKIP() << "this processor lacks SSE3";
    test::FakeShell shell;
    TestBedOptions options;
    options.modelPath = test::sampleModelPath();
    TestBed bed(shell, engines, sse2::engineApi, options);
    bed.start();
    ASSERT_TRUE(bed.running());
    bed.handle(test::keyDown(VirtualKey::F5));
    const char* expected[] = {" pixels differ from SSE3 in colour or depth", " pixels differ from SSE3 in colour", ""};
    const DifferenceStep steps[] = {DifferenceStep::ColourAndDepth, DifferenceStep::ColourOnly, DifferenceStep::Off};
    for (int i = 0; i < 3; ++i) {
        bed.handle(test::keyDown(VirtualKey::D));
        EXPECT_EQ(bed.difference().step(), steps[i]);
        shell.now += 1;  // the numbers line is due again
        bed.turn({});
        const std::string line = bed.strip().shownText();
        if (*expected[i])
            EXPECT_TRUE(line.size() > std::strlen(expected[i]) &&
                        line.compare(line.size() - std::strlen(expected[i]), std::string::npos, expected[i]) == 0)
                << line;
        else
            EXPECT_EQ(line.find("differ"), std::string::npos) << line;
    }
}

}  // namespace
