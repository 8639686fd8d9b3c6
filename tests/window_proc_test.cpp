// The key commands as a shell delivers them to the test bed, on the SSE2
// engine (every x86-64 processor runs it) with a model file loaded: the
// sample model the build generates, so that they run without the real models
// too.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <memory>

#include "app/desktop/virtual_keys.h"
#include "app/testbed/key_codes.h"
#include "app/testbed/test_bed.h"
#include "core/light_types.h"
#include "core/surface_layout.h"
#include "support/fake_shell.h"
#include "support/paths.h"

using namespace vedrik;

namespace {

// Everything a key command may change.
struct Snapshot {
    ViewState view;
    // Held as raw bytes, so comparing two of these vectors is an exact, bit-for-bit test, padding
    // included.
    std::vector<uint8_t> lights, vertices, shadingMap, environmentMap, heightMap;
    uint16_t vertexCount, faceCount;

    // Copies through the engine's pointers, so a later key press cannot alter a snapshot already
    // taken.
    static Snapshot take(const EngineApi& e) {
        auto bytes = [](const void* p, size_t n) {
            auto* b = static_cast<const uint8_t*>(p);
            return std::vector<uint8_t>(b, b + n);
        };
        // The values are matched to the fields by position. The five vectors share one type, so
        // swapping two of them would still compile and mislabel what a test compares. The vertex
        // bytes cover only the vertices counted at this moment, so a different count also makes
        // the vectors unequal.
        return Snapshot{*e.view,
                        bytes(e.lightSet, sizeof *e.lightSet),
                        bytes(e.mesh->vertices, sizeof(Float3) * e.mesh->vertexCount),
                        bytes(e.shadingMap, MapTexels * 4),
                        bytes(e.environmentMap, MapTexels * 4),
                        bytes(e.heightMap, MapTexels),
                        e.mesh->vertexCount,
                        e.mesh->faceCount};
    }
};

// The scale is compared by its bits: a NaN equals itself, while 0.0 and -0.0 differ.
bool sameView(const ViewState& a, const ViewState& b) {
    return a.frameCounter == b.frameCounter && a.renderMode == b.renderMode && a.trailEffect == b.trailEffect &&
           a.builtInModel == b.builtInModel && std::memcmp(&a.projectionScale, &b.projectionScale, 4) == 0;
}

// Each test gets its own shell and bed, but sse2::engineApi is one object shared by them all. The
// tests rely on start() to bring back mode 0, cleared flags and the scale of 337, whatever an
// earlier test left behind.
class KeyCommands : public testing::Test {
protected:
    void SetUp() override {
        TestBedOptions options;
        options.modelPath = test::sampleModelPath();
        bed = std::make_unique<TestBed>(shell, std::span<const EngineApi* const>{}, sse2::engineApi, options);
        bed->start();
        // A fatal failure here keeps the test body from running, and the shell's last message
        // gives the reason.
        ASSERT_TRUE(bed->running()) << (shell.messages.empty() ? "" : shell.messages.back());
    }

    void press(int key) { bed->handle(test::keyDown(key)); }
    // A writable reference into the engine, so a test can also put it in a chosen state without
    // pressing keys.
    ViewState& viewState() { return *sse2::engineApi.writable.view; }
    Snapshot take() { return Snapshot::take(sse2::engineApi); }
    // After the frame of the turn, the run is over with this code, or -1.
    int finishedWith() {
        // This runs a real turn, which draws a frame and advances frameCounter, so read the
        // counter before calling.
        const TurnResult r = bed->turn({});
        return r.finished ? bed->exitCode() : -1;
    }

    // Declared before bed so that it outlives it: members are destroyed in reverse order.
    test::FakeShell shell;
    std::unique_ptr<TestBed> bed;
};

TEST_F(KeyCommands, SpaceRunsThroughTheThirteenModesAndWraps) {
    for (int i = 1; i <= 13; ++i) {
        press(VirtualKey::Space);
        EXPECT_EQ(viewState().renderMode, i % 13);
    }
    viewState().renderMode = 12;
    press(VirtualKey::Space);
    EXPECT_EQ(viewState().renderMode, 0);
}

// A logical not would give 1 rather than 0xFF, so the exact values matter.
TEST_F(KeyCommands, F1AndF2ComplementAllBitsOfTheirFlags) {
    press(VirtualKey::F1);
    EXPECT_EQ(viewState().trailEffect, 0xFF);
    press(VirtualKey::F1);
    EXPECT_EQ(viewState().trailEffect, 0x00);

    Snapshot loaded = take();
    press(VirtualKey::F2);
    EXPECT_EQ(viewState().builtInModel, 0xFF);
    EXPECT_NE(sse2::engineApi.mesh->vertexCount, loaded.vertexCount);  // the built-in object
    press(VirtualKey::F2);
    EXPECT_EQ(viewState().builtInModel, 0x00);
    Snapshot again = take();
    EXPECT_EQ(again.vertexCount, loaded.vertexCount);
    EXPECT_EQ(again.faceCount, loaded.faceCount);
    EXPECT_EQ(again.vertices, loaded.vertices);  // extracted anew, identical
}

// The comparisons are exact, so a result one float away fails. From 337, F3 gives 404.4 and F4
// then 323.52. The two keys do not undo each other, as 1.2 * 0.8 is 0.96, but either order ends on
// the same float.
TEST_F(KeyCommands, F3AndF4ScaleByTheNearestFloatsTo1Point2And0Point8) {
    press(VirtualKey::F3);
    EXPECT_EQ(viewState().projectionScale, 404.4000244140625f);
    press(VirtualKey::F4);
    EXPECT_EQ(viewState().projectionScale, 323.52001953125f);
    viewState().projectionScale = 337.0f;
    press(VirtualKey::F4);
    press(VirtualKey::F3);
    EXPECT_EQ(viewState().projectionScale, 323.52001953125f);
}

TEST_F(KeyCommands, TabRedrawsTheLightsAndBothMapsButNotTheHeightMap) {
    Snapshot before = take();
    press(VirtualKey::Tab);
    Snapshot after = take();
    EXPECT_NE(after.lights, before.lights);
    EXPECT_NE(after.shadingMap, before.shadingMap);
    EXPECT_NE(after.environmentMap, before.environmentMap);
    EXPECT_EQ(after.heightMap, before.heightMap);
    // This includes frameCounter, so handling the key must not draw a frame.
    EXPECT_TRUE(sameView(after.view, before.view));
}

TEST_F(KeyCommands, EscapeEndsTheRunWithCodeZeroAfterTheFrameOfItsTurn) {
    EXPECT_EQ(finishedWith(), -1);
    press(VirtualKey::Escape);
    // Copied after the key press and before the turn, which advances it. The mask covers the wrap:
    // 255 is followed by 0.
    const uint32_t counter = viewState().frameCounter;
    EXPECT_EQ(finishedWith(), 0);
    EXPECT_EQ(viewState().frameCounter, (counter + 1) & 255);  // the frame of its turn was drawn
}

TEST_F(KeyCommands, KeysWithoutACommandChangeNothing) {
    // Return, Backspace, the arrows, letters, digits, F7, F11, Shift, none.
    for (int key : {0x0D, 0x08, 0x25, 0x26, 0x27, 0x28, int('A'), int('Z'), int('0'), 0x76, 0x7A, 0x10, 0x00, 0xFF}) {
        // Taken anew for each key, so a failure names the key that caused it.
        Snapshot before = take();
        press(key);
        Snapshot after = take();
        EXPECT_TRUE(sameView(after.view, before.view)) << "key " << key;
        EXPECT_EQ(after.lights, before.lights) << "key " << key;
        EXPECT_EQ(after.vertices, before.vertices) << "key " << key;
        EXPECT_EQ(after.shadingMap, before.shadingMap) << "key " << key;
    }
    EXPECT_EQ(finishedWith(), -1);
}

TEST_F(KeyCommands, KeysBeforeTheModelIsShownAreDropped) {
    // It is given the same engine as the started bed, so a key that got through would show in
    // take().
    TestBed notStarted(shell, {}, sse2::engineApi, TestBedOptions{});
    Snapshot before = take();
    // Each key is pressed once, because a second F1 would restore its flag and hide the change.
    for (int key : {VirtualKey::Space, VirtualKey::F1, VirtualKey::F3, VirtualKey::Tab})
        notStarted.handle(test::keyDown(key));
    EXPECT_TRUE(sameView(take().view, before.view));
    EXPECT_EQ(take().lights, before.lights);
}

TEST_F(KeyCommands, CloseRequestEndsTheRunWithCodeZero) {
    bed->handle(Event{EventKind::CloseRequest, 0, {}});
    EXPECT_EQ(finishedWith(), 0);
}

TEST(VirtualKeys, SdlKeysMapToTheCodesOfTheKeyTable) {
    struct Case {
        SDL_Keycode sdl;
        int code;
    };
    // Letters arrive from SDL as lower case and map to the upper-case code: 'a' (97) becomes 'A'
    // (65). Left Shift maps to 0, a code that KeysWithoutACommandChangeNothing shows to have no
    // effect.
    const Case table[] = {{SDLK_SPACE, 0x20}, {SDLK_TAB, 0x09}, {SDLK_F1, 0x70},    {SDLK_F2, 0x71},
                          {SDLK_F3, 0x72},    {SDLK_F4, 0x73},  {SDLK_ESCAPE, 0x1B}, {SDLK_LEFT, 0x25},
                          {SDLK_a, 'A'},      {SDLK_F5, 0x74},  {SDLK_LSHIFT, 0},  {SDLK_F12, 0x7B},
                          {SDLK_PERIOD, 0xBE}, {SDLK_LEFTBRACKET, 0xDB}, {SDLK_RIGHTBRACKET, 0xDD}};
    for (const Case& c : table) EXPECT_EQ(platform::virtualKeyFromSdl(c.sdl), c.code) << "SDL key " << c.sdl;
}

}  // namespace
