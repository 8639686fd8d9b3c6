// One engine taking another flavour's state (a flavour switch while running)
// or a pair of surfaces (a paused frame drawn again): the frames that follow
// are the ones the adopting engine draws when it went through the same
// history itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"
#include "support/key_history.h"
#include "support/switch_steps.h"

using namespace vedrik;
using test::History;
using test::Key;
using test::disturb;
using test::warmUp;

namespace {

// Everything adoptState copies that start-up and the keys build: the whole
// mesh store (no frame drawn yet, so its per-frame arrays are still zero) and
// the four maps.
std::vector<uint8_t> startUpTables(const EngineApi& e) {
    std::vector<uint8_t> bytes;
    auto add = [&bytes](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    add(e.mesh, sizeof(MeshStore));
    add(e.shadingMap, MapTexels * 4);
    add(e.environmentMap, MapTexels * 4);
    add(e.stripeTexture, MapTexels * 4);
    add(e.heightMap, MapTexels);
    return bytes;
}

// Copying the mesh and the maps is sound only if every flavour builds them
// to the same bits.
TEST(AdoptState, EveryFlavourBuildsTheSameMeshAndMaps) {
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    test::MissingModels missing;
    for (const std::string model : {"sample", "fels.3ds"}) {
        if (model != "sample" && !missing.available(model)) continue;
        for (const std::vector<Key>& keys : std::vector<std::vector<Key>>{
                 {}, {Key::SeededTab}, {Key::F2}, {Key::SeededTab, Key::F2, Key::F2}}) {
            const History h{model + " after " + std::to_string(keys.size()) + " keys", model, keys};
            std::vector<uint8_t> first;
            for (const EngineApi* e : engines) {
                SCOPED_TRACE(std::string(e->name) + ", " + h.name);
                ASSERT_TRUE(test::playHistory(*e, h));
                if (first.empty()) {
                    first = startUpTables(*e);
                    continue;
                }
                const std::vector<uint8_t> tables = startUpTables(*e);
                ASSERT_EQ(tables.size(), first.size());
                EXPECT_EQ(std::memcmp(tables.data(), first.data(), first.size()), 0)
                    << "differs from " << engines[0]->name;
            }
        }
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}

class AdoptedFrames : public testing::TestWithParam<History> {};

TEST_P(AdoptedFrames, AreTheAdoptersOwnFrames) {
    const History& h = GetParam();
    if (!h.model.empty() && h.model != "sample") {
        VEDRIK_SKIP_WITHOUT_MODEL(h.model);
    }
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    if (engines.size() < 2) GTEST_SKIP() << "this processor runs one flavour only";
    const int count = int(engines.size());

    // Each engine's own frames after the history.
    test::OwnFrames own;
    ASSERT_TRUE(own.record(engines, h));

    // Every engine adopts every other's state after the same history.
    std::vector<int> compared(count * count, 0);
    int trailSkipped = 0;
    for (int x = 0; x < count; ++x) {
        const EngineApi& from = *engines[x];
        ASSERT_TRUE(test::playHistory(from, h));
        for (int mode = 0; mode < RenderModeCount; ++mode)
            for (int trail = 0; trail < 2; ++trail) {
                warmUp(from, RenderMode(mode), trail);
                const size_t fromWarm = test::frameBufferHash(from);
                for (int y = 0; y < count; ++y) {
                    if (y == x) continue;
                    const EngineApi& to = *engines[y];
                    const test::OwnFrames::Run& ex = own.at(y, mode, trail);
                    // With the trail on, the next frame fades the previous
                    // one: comparable only where the two flavours drew the
                    // same picture before it.
                    if (trail && fromWarm != ex.warmFrame) {
                        ++trailSkipped;
                        continue;
                    }
                    disturb(to, from, RenderMode(mode), trail);
                    to.adoptState(from);
                    for (int k = 0; k < test::FramesCompared; ++k) {
                        to.renderAndAdvance();
                        EXPECT_EQ(test::surfacesHash(to), ex.frames[k])
                            << from.name << " into " << to.name << ", " << h.name << ", mode " << mode
                            << (trail ? ", trail" : "") << ", frame " << k + 1 << " after the switch";
                    }
                    ++compared[x * count + y];
                }
            }
    }
    std::printf("%s: %d switches compared, %d with the trail left out (the flavours' frames before differ)\n",
                h.name.c_str(), [&] { int n = 0; for (int c : compared) n += c; return n; }(), trailSkipped);
    for (int x = 0; x < count; ++x)
        for (int y = 0; y < count; ++y)
            if (x != y) {
                EXPECT_GE(compared[x * count + y], RenderModeCount) << engines[x]->name << " into " << engines[y]->name;
            }
}

const History AdoptionHistories[] = {
    {"SampleStartUp", "sample", {}},
    {"SampleZoomedIn", "sample", {Key::F3, Key::F3, Key::F3}},
    {"SampleTabZoomedOut", "sample", {Key::SeededTab, Key::F4, Key::F4}},
    {"SampleBuiltInZoomedIn", "sample", {Key::F2, Key::F3}},
    {"BuiltInStartTab", "", {Key::SeededTab}},
    {"FelsTabF2Twice", "fels.3ds", {Key::SeededTab, Key::F2, Key::F2, Key::F3}},
};
INSTANTIATE_TEST_SUITE_P(Histories, AdoptedFrames, testing::ValuesIn(AdoptionHistories),
                         [](const testing::TestParamInfo<History>& info) { return info.param.name; });

// The model buffer is carried by reference: F2 twice in the adopter shows the
// file model again, though the adopter itself started without a file.
TEST(AdoptState, CarriesTheModelFileForF2) {
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    if (engines.size() < 2) GTEST_SKIP() << "this processor runs one flavour only";
    const EngineApi& from = *engines.back();
    const EngineApi& to = *engines.front();
    ASSERT_TRUE(test::playHistory(from, History{"sample", "sample", {}}));
    const std::vector<uint8_t> fileMesh = startUpTables(from);
    from.toggleBuiltInModel();
    to.startEngineBuiltIn();
    to.adoptState(from);
    EXPECT_EQ(to.modelBuffer->bytes, test::sampleModelBytes().data());
    EXPECT_NE(to.view->builtInModel, 0);
    EXPECT_TRUE(to.toggleBuiltInModel().ok());
    EXPECT_EQ(to.view->builtInModel, 0);
    EXPECT_TRUE(startUpTables(to) == fileMesh);
}

// The adopter keeps its own worker count, and draws the same frames with it.
TEST(AdoptState, KeepsTheWorkerCount) {
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    if (engines.size() < 2) GTEST_SKIP() << "this processor runs one flavour only";
    const EngineApi& from = *engines[0];
    const EngineApi& to = *engines[1];
    const History h{"sample", "sample", {Key::F3}};
    ASSERT_TRUE(test::playHistory(to, h));
    warmUp(to, 2, false);
    to.renderAndAdvance();
    const size_t own = test::surfacesHash(to);

    std::string error;
    ASSERT_TRUE(to.setWorkers(3, error)) << error;
    ASSERT_TRUE(test::playHistory(from, h));
    warmUp(from, 2, false);
    to.adoptState(from);
    EXPECT_EQ(to.workers(), 3);
    EXPECT_EQ(from.workers(), 1);
    to.renderAndAdvance();
    EXPECT_EQ(test::surfacesHash(to), own);
    ASSERT_TRUE(to.setWorkers(1, error)) << error;
}

// A paused frame drawn again from the surfaces it started from. The loaded
// surfaces come from a zoomed-in frame, the engine last drew zoomed out: a
// clear of only what it last drew would leave the loaded frame's pixels and
// depths outside. The reference is an engine fresh from start-up, whose
// first clear is whole, given the same surfaces.
TEST(LoadSurfaces, NextFrameIsTheWholeClearsFrame) {
    const History h{"sample", "sample", {}};
    for (const EngineApi* e : test::supportedEngines()) {
        ASSERT_TRUE(test::playHistory(*e, h));
        const float zoomedIn = e->view->projectionScale * 1.2f * 1.2f * 1.2f;
        const float zoomedOut = e->view->projectionScale * 0.8f * 0.8f * 0.8f;
        for (int mode = 0; mode < RenderModeCount; ++mode)
            for (int trail = 0; trail < 2; ++trail) {
                SCOPED_TRACE(std::string(e->name) + ", mode " + std::to_string(mode) + (trail ? ", trail" : ""));
                e->writable.view->projectionScale = zoomedIn;
                warmUp(*e, RenderMode(mode), trail);
                const test::Frame loaded = test::captureFrame(*e);
                const uint32_t counter = e->view->frameCounter;

                // The reference first.
                ASSERT_TRUE(test::playHistory(*e, h));
                ViewState view = *e->view;
                view.renderMode = RenderMode(mode);
                view.trailEffect = trail ? 0xFF : 0;
                view.frameCounter = counter;
                view.projectionScale = zoomedOut;
                *e->writable.view = view;
                std::memcpy(e->writable.frameBuffer, loaded.pixels.data(), FramePixels * 4);
                std::memcpy(e->writable.depthBuffer, loaded.depths.data(), FramePixels * 4);
                e->renderFrame();
                const test::Frame reference = test::captureFrame(*e);

                // The same surfaces loaded after a zoomed-out frame.
                e->renderFrame();
                e->loadSurfaces(loaded.pixels.data(), loaded.depths.data());
                e->renderFrame();
                const test::Frame redrawn = test::captureFrame(*e);
                EXPECT_EQ(test::differingPixels(redrawn, reference), 0);
                EXPECT_GT(std::count_if(reference.pixels.begin(), reference.pixels.end(), [](uint32_t p) { return p != 0; }), 0);
            }
    }
}

}  // namespace
