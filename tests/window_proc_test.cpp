// The key commands as the window procedure delivers them, on the SSE2 engine
// (every x86-64 processor runs it) with a model file loaded: the sample model
// the build generates, so that they run without the real models too.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/model_file.h"
#include "app/platform/virtual_keys.h"
#include "app/shell.h"
#include "app/window_proc.h"
#include "core/light_types.h"
#include "core/surface_layout.h"
#include "support/paths.h"

using namespace vedrik;

namespace {

// Everything a key command may change.
struct Snapshot {
    ViewState view;
    std::vector<uint8_t> lights, vertices, shadingMap, environmentMap, heightMap;
    uint16_t vertexCount, faceCount;
    bool quit;

    static Snapshot take() {
        const EngineApi& e = engine();
        auto bytes = [](const void* p, size_t n) {
            auto* b = static_cast<const uint8_t*>(p);
            return std::vector<uint8_t>(b, b + n);
        };
        return Snapshot{*e.view,
                        bytes(e.lightSet, sizeof *e.lightSet),
                        bytes(e.mesh->vertices, sizeof(Float3) * e.mesh->vertexCount),
                        bytes(e.shadingMap, MapTexels * 4),
                        bytes(e.environmentMap, MapTexels * 4),
                        bytes(e.heightMap, MapTexels),
                        e.mesh->vertexCount,
                        e.mesh->faceCount,
                        quitPosted()};
    }
};

bool sameView(const ViewState& a, const ViewState& b) {
    return a.frameCounter == b.frameCounter && a.renderMode == b.renderMode && a.trailEffect == b.trailEffect &&
           a.builtInModel == b.builtInModel && std::memcmp(&a.projectionScale, &b.projectionScale, 4) == 0;
}

class KeyCommands : public testing::Test {
protected:
    // A failed read is reported by each test: a failure in SetUpTestSuite
    // would only mark them skipped.
    static void SetUpTestSuite() { model = readModelFile(test::sampleModelPath().c_str()); }
    static void TearDownTestSuite() { model = ModelFile{}; }
    void SetUp() override {
        useEngine(sse2::engineApi);
        ASSERT_TRUE(model.ok()) << model.reason;
        ASSERT_TRUE(engine().startEngine(model.bytes.get(), model.size).ok());
        acceptKeys(true);
    }
    void TearDown() override { acceptKeys(false); }

    static void press(int key) {
        platform::Event event{platform::EventKind::KeyDown, key, {}};
        windowProc(event);
    }
    static inline ModelFile model;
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

TEST_F(KeyCommands, F1AndF2ComplementAllBitsOfTheirFlags) {
    press(VirtualKey::F1);
    EXPECT_EQ(viewState().trailEffect, 0xFF);
    press(VirtualKey::F1);
    EXPECT_EQ(viewState().trailEffect, 0x00);

    Snapshot loaded = Snapshot::take();
    press(VirtualKey::F2);
    EXPECT_EQ(viewState().builtInModel, 0xFF);
    EXPECT_NE(engine().mesh->vertexCount, loaded.vertexCount);  // the built-in object
    press(VirtualKey::F2);
    EXPECT_EQ(viewState().builtInModel, 0x00);
    Snapshot again = Snapshot::take();
    EXPECT_EQ(again.vertexCount, loaded.vertexCount);
    EXPECT_EQ(again.faceCount, loaded.faceCount);
    EXPECT_EQ(again.vertices, loaded.vertices);  // extracted anew, identical
}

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
    Snapshot before = Snapshot::take();
    press(VirtualKey::Tab);
    Snapshot after = Snapshot::take();
    EXPECT_NE(after.lights, before.lights);
    EXPECT_NE(after.shadingMap, before.shadingMap);
    EXPECT_NE(after.environmentMap, before.environmentMap);
    EXPECT_EQ(after.heightMap, before.heightMap);
    EXPECT_TRUE(sameView(after.view, before.view));
}

TEST_F(KeyCommands, EscapePostsTheQuitMessage) {
    press(VirtualKey::Escape);
    EXPECT_TRUE(quitPosted());
}

TEST_F(KeyCommands, KeysWithoutACommandChangeNothing) {
    // Return, Backspace, the arrows, letters, digits, F7, F11, Shift, none.
    for (int key : {0x0D, 0x08, 0x25, 0x26, 0x27, 0x28, int('A'), int('Z'), int('0'), 0x76, 0x7A, 0x10, 0x00, 0xFF}) {
        Snapshot before = Snapshot::take();
        press(key);
        Snapshot after = Snapshot::take();
        EXPECT_TRUE(sameView(after.view, before.view)) << "key " << key;
        EXPECT_EQ(after.lights, before.lights) << "key " << key;
        EXPECT_EQ(after.vertices, before.vertices) << "key " << key;
        EXPECT_EQ(after.shadingMap, before.shadingMap) << "key " << key;
        EXPECT_EQ(after.quit, before.quit) << "key " << key;
    }
}

TEST_F(KeyCommands, KeysBeforeTheFrameLoopAreDropped) {
    acceptKeys(false);
    Snapshot before = Snapshot::take();
    for (int key : {VirtualKey::Space, VirtualKey::F1, VirtualKey::F3, VirtualKey::Tab}) press(key);
    EXPECT_TRUE(sameView(Snapshot::take().view, before.view));
    EXPECT_EQ(Snapshot::take().lights, before.lights);
}

TEST_F(KeyCommands, CloseRequestPostsTheQuitMessage) {
    windowProc(platform::Event{platform::EventKind::CloseRequest, 0, {}});
    EXPECT_TRUE(quitPosted());
}

TEST(VirtualKeys, SdlKeysMapToTheCodesOfTheKeyTable) {
    struct Case {
        SDL_Keycode sdl;
        int code;
    };
    const Case table[] = {{SDLK_SPACE, 0x20}, {SDLK_TAB, 0x09}, {SDLK_F1, 0x70},    {SDLK_F2, 0x71},
                          {SDLK_F3, 0x72},    {SDLK_F4, 0x73},  {SDLK_ESCAPE, 0x1B}, {SDLK_LEFT, 0x25},
                          {SDLK_a, 'A'},      {SDLK_F5, 0x74},  {SDLK_LSHIFT, 0},  {SDLK_F12, 0x7B},
                          {SDLK_PERIOD, 0xBE}, {SDLK_LEFTBRACKET, 0xDB}, {SDLK_RIGHTBRACKET, 0xDD}};
    for (const Case& c : table) EXPECT_EQ(platform::virtualKeyFromSdl(c.sdl), c.code) << "SDL key " << c.sdl;
}

}  // namespace
