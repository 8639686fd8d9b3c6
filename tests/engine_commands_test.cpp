// The engine facade: start-up state, the frame step and the key commands, in
// every flavour through EngineApi.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/built_mesh.h"
#include "support/engine_runs.h"

using namespace vedrik;
using vedrik::test::supportedEngines;

namespace {

// The parts of the mesh that start-up and F2 build (not the per-frame arrays).
struct MeshSnapshot {
    // An owned copy, so a snapshot keeps its values while the engine rewrites the mesh store it
    // was taken from.
    std::vector<uint8_t> bytes;
    explicit MeshSnapshot(const MeshStore& m) : bytes(test::builtMeshBytes(m)) {}
    // Compares the two vectors, length first and then byte by byte, with no tolerance for
    // coordinates.
    bool operator==(const MeshSnapshot&) const = default;
};

TEST(EngineCommands, StartUpStateAndFrameCounterWrap) {
    VEDRIK_SKIP_WITHOUT_MODEL("fels.3ds");
    for (const EngineApi* e : supportedEngines()) {
        SCOPED_TRACE(e->name);
        // A failed ASSERT leaves the whole test body, so the flavours after this one are not run
        // either.
        ASSERT_TRUE(test::startEngineOn(*e, "fels.3ds"));
        EXPECT_EQ(e->view->frameCounter, 0u);
        EXPECT_EQ(e->view->renderMode, 0);
        EXPECT_EQ(e->view->trailEffect, 0);
        EXPECT_EQ(e->view->builtInModel, 0);
        EXPECT_EQ(e->view->projectionScale, 337.0f);
        EXPECT_EQ(e->mesh->vertexCount, 386);
        EXPECT_EQ(e->mesh->faceCount, 768);
        // 255 steps from 0 leave the counter at 255, and step 256 brings it back to 0.
        for (int i = 0; i < 255; ++i) e->renderAndAdvance();
        EXPECT_EQ(e->view->frameCounter, 255u);
        e->renderAndAdvance();
        EXPECT_EQ(e->view->frameCounter, 0u);

        // Restarts the same engine, so the flag and the counts left by fels.3ds must be replaced.
        e->startEngineBuiltIn();
        EXPECT_EQ(e->view->builtInModel, 0xFF);
        EXPECT_EQ(e->mesh->vertexCount, 76);
        EXPECT_EQ(e->mesh->faceCount, 108);
    }
}

TEST(EngineCommands, ThirteenSpacesComeBackToModeZero) {
    for (const EngineApi* e : supportedEngines()) {
        e->startEngineBuiltIn();
        // Relies on the start putting the mode back to 0: press 1 gives 1, press 12 gives 12, and
        // press 13 gives 13 % 13 = 0.
        for (int i = 1; i <= 13; ++i) {
            e->nextMode();
            EXPECT_EQ(e->view->renderMode, i % 13) << e->name;
        }
    }
}

TEST(EngineCommands, ZoomRoundsEachProductToFloat) {
    for (const EngineApi* e : supportedEngines()) {
        e->startEngineBuiltIn();
        e->zoomIn();
        // 337 times 1.2f, about 1.20000005, is 404.400016, and the nearest float is
        // 404.4000244140625. Widening to double is exact, so a result one float step away fails.
        EXPECT_EQ(double(e->view->projectionScale), 404.4000244140625) << e->name;
        e->zoomOut();
        // Zooming out does not undo zooming in: 404.4000244 times 0.8 is about 323.52, not 337.
        EXPECT_EQ(double(e->view->projectionScale), 323.52001953125) << e->name;
        // Back to 337 for the other order: times 0.8 is about 269.6, and that times 1.2 rounds to
        // the same float as before.
        e->startEngineBuiltIn();
        e->zoomOut();
        e->zoomIn();
        EXPECT_EQ(double(e->view->projectionScale), 323.52001953125) << e->name;
    }
}

TEST(EngineCommands, F1AndF2ComplementAllBits) {
    VEDRIK_SKIP_WITHOUT_MODEL("fels.3ds");
    for (const EngineApi* e : supportedEngines()) {
        SCOPED_TRACE(e->name);
        ASSERT_TRUE(test::startEngineOn(*e, "fels.3ds"));
        // The flag is a byte with its bits flipped, 0 to 0xFF and back, so a toggle between 0 and
        // 1 would fail here.
        e->toggleTrail();
        EXPECT_EQ(e->view->trailEffect, 0xFF);
        e->toggleTrail();
        EXPECT_EQ(e->view->trailEffect, 0);
        EXPECT_TRUE(e->toggleBuiltInModel().ok());
        EXPECT_EQ(e->view->builtInModel, 0xFF);
        EXPECT_EQ(e->mesh->vertexCount, 76);
        EXPECT_TRUE(e->toggleBuiltInModel().ok());
        EXPECT_EQ(e->view->builtInModel, 0);
        EXPECT_EQ(e->mesh->vertexCount, 386);
    }
}

// On the sample model the build writes, and on fels.3ds where it is present.
TEST(EngineCommands, F2TwiceRebuildsTheStartUpMeshAndLeavesTheMapsAlone) {
    // Kept to the end of the run: F2 reads the file's bytes again.
    static const std::vector<uint8_t> sample = test::readFileBytes(test::sampleModelPath());
    std::vector<std::pair<std::string, const std::vector<uint8_t>*>> models = {{"sample model", &sample}};
    test::MissingModels missing;
    if (missing.available("fels.3ds")) models.emplace_back("fels.3ds", &test::modelFileBytes("fels.3ds"));
    for (const auto& [name, bytes] : models) {
        // Stops before an empty or tiny buffer is handed to startEngine.
        ASSERT_GT(bytes->size(), 2u) << name;
        for (const EngineApi* e : supportedEngines()) {
            SCOPED_TRACE(std::string(e->name) + ", " + name);
            ASSERT_TRUE(e->startEngine(bytes->data(), uint32_t(bytes->size())).ok());
            // Taken before the first frame, as the state that the second F2 must restore.
            const MeshSnapshot atStart(*e->mesh);
            const std::vector<uint32_t> shading(e->shadingMap, e->shadingMap + MapTexels);
            // Frames in between overwrite the per-frame arrays only.
            e->renderAndAdvance();
            e->toggleBuiltInModel();
            const MeshSnapshot builtIn(*e->mesh);
            e->renderAndAdvance();
            e->toggleBuiltInModel();
            EXPECT_TRUE(MeshSnapshot(*e->mesh) == atStart);
            // Shows that the first F2 did swap the mesh; without this, a toggle that does nothing
            // would pass the line above.
            EXPECT_FALSE(builtIn == atStart);
            EXPECT_EQ(std::memcmp(e->shadingMap, shading.data(), MapTexels * 4), 0);
        }
    }
    // Comes after the loop, so the sample model is checked even where fels.3ds is absent.
    VEDRIK_SKIP_IF_MISSING(missing);
}

// Started on the built-in object there is no file to go back to: F2 keeps it.
TEST(EngineCommands, F2WithoutAModelFileKeepsTheBuiltInObject) {
    for (const EngineApi* e : supportedEngines()) {
        e->startEngineBuiltIn();
        const MeshSnapshot before(*e->mesh);
        // With a model file this press would turn the flag from 0xFF to 0; here it stays, and the
        // call still reports success.
        EXPECT_TRUE(e->toggleBuiltInModel().ok());
        EXPECT_EQ(e->view->builtInModel, 0xFF) << e->name;
        EXPECT_TRUE(MeshSnapshot(*e->mesh) == before) << e->name;
    }
}

TEST(EngineCommands, SeededTabRedrawsLightsAndMapsButNotTheHeightMap) {
    for (const EngineApi* e : supportedEngines()) {
        SCOPED_TRACE(e->name);
        e->startEngineBuiltIn();
        LightSet initial;
        // Copied out, because the reseeding below overwrites the engine's light set in place.
        std::memcpy(&initial, e->lightSet, sizeof initial);
        const std::vector<uint32_t> env(e->environmentMap, e->environmentMap + MapTexels);
        const std::vector<uint32_t> shading(e->shadingMap, e->shadingMap + MapTexels);
        const std::vector<uint8_t> height(e->heightMap, e->heightMap + MapTexels);
        e->newRandomLightsSeeded(1234);
        LightSet first;
        std::memcpy(&first, e->lightSet, sizeof first);
        EXPECT_NE(std::memcmp(&first, &initial, sizeof first), 0);
        EXPECT_NE(std::memcmp(e->environmentMap, env.data(), MapTexels * 4), 0);
        EXPECT_NE(std::memcmp(e->shadingMap, shading.data(), MapTexels * 4), 0);
        // The height map has one byte a texel, the two colour maps four, hence the different
        // lengths.
        EXPECT_EQ(std::memcmp(e->heightMap, height.data(), MapTexels), 0);
        // The same seed draws the same lights again.
        e->newRandomLightsSeeded(1234);
        // The second draw starts from other lights than the first did, so equal bytes show that
        // the result hangs on the seed and not on what was there before.
        EXPECT_EQ(std::memcmp(e->lightSet, &first, sizeof first), 0);
    }
}

}  // namespace
