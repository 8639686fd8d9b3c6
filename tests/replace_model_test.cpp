// Another model opened while running: shown as start-up shows it, with the
// view, lights and maps kept; a model that cannot be shown changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/built_mesh.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"
#include "support/key_history.h"
#include "writer3ds.h"

using namespace vedrik;
using test::History;
using test::Key;

namespace {

std::vector<uint8_t> wholeMeshStore(const EngineApi& e) {
    const auto* b = reinterpret_cast<const uint8_t*>(e.mesh);
    return {b, b + sizeof(MeshStore)};
}

// The parts of the mesh that start-up and F2 build, up to the counts.
std::vector<uint8_t> builtMesh(const EngineApi& e) { return test::builtMeshBytes(*e.mesh); }

size_t mapsHash(const EngineApi& e) {
    return test::hashBytes(e.shadingMap, MapTexels * 4) ^ test::hashBytes(e.environmentMap, MapTexels * 4) * 3 ^
           test::hashBytes(e.stripeTexture, MapTexels * 4) * 7 ^ test::hashBytes(e.heightMap, MapTexels) * 11;
}

bool sameView(const ViewState& a, const ViewState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The states a model is replaced in: a file model after keys and frames, the
// same with F2 (the built-in object shown, the file behind it), and a run
// started on the built-in object with no file at all.
const History StartStates[] = {
    {"file model", "sample", {Key::SeededTab, Key::F3, Key::F3}},
    {"built-in object over a file", "sample", {Key::F2, Key::F4}},
    {"built-in start", "", {Key::SeededTab}},
};

void enterState(const EngineApi& e, const History& h) {
    ASSERT_TRUE(test::playHistory(e, h));
    e.writable.view->renderMode = 5;
    e.toggleTrail();
    for (int i = 0; i < 3; ++i) e.renderAndAdvance();
}

// The models opened: a cube written here, and fels.3ds where present.
struct Opened {
    std::string name;
    const std::vector<uint8_t>* bytes;
};
std::vector<Opened> openedModels(test::MissingModels& missing) {
    static const std::vector<uint8_t> cube = writer3ds::modelBytes({writer3ds::cube()});
    std::vector<Opened> models = {{"cube", &cube}};
    if (missing.available("fels.3ds")) models.push_back({"fels.3ds", &test::modelFileBytes("fels.3ds")});
    return models;
}

TEST(ReplaceModel, ShowsTheStartUpMeshAndKeepsViewLightsAndMaps) {
    test::MissingModels missing;
    for (const Opened& opened : openedModels(missing)) {
        const uint8_t* bytes = opened.bytes->data();
        const uint32_t size = uint32_t(opened.bytes->size());
        for (const EngineApi* e : test::supportedEngines()) {
            ASSERT_TRUE(e->startEngine(bytes, size).ok());
            const std::vector<uint8_t> freshStore = wholeMeshStore(*e);
            const std::vector<uint8_t> freshMesh = builtMesh(*e);
            for (const History& state : StartStates) {
                SCOPED_TRACE(std::string(e->name) + ", " + opened.name + " over " + state.name);
                enterState(*e, state);
                ViewState view = *e->view;
                LightSet lights;
                std::memcpy(&lights, e->lightSet, sizeof lights);
                const uint16_t rng = *e->rngState;
                const size_t maps = mapsHash(*e);

                const ExtractResult result = e->replaceModel(bytes, size);
                ASSERT_TRUE(result.ok()) << result.message;
                EXPECT_TRUE(wholeMeshStore(*e) == freshStore);
                EXPECT_EQ(e->modelBuffer->bytes, bytes);
                EXPECT_EQ(e->modelBuffer->size, size);
                view.builtInModel = 0;
                EXPECT_TRUE(sameView(*e->view, view));
                EXPECT_EQ(std::memcmp(e->lightSet, &lights, sizeof lights), 0);
                EXPECT_EQ(*e->rngState, rng);
                EXPECT_EQ(mapsHash(*e), maps);

                // F2 swaps between the built-in object and the opened model.
                EXPECT_TRUE(e->toggleBuiltInModel().ok());
                EXPECT_NE(e->view->builtInModel, 0);
                EXPECT_EQ(e->mesh->vertexCount, 76);
                EXPECT_TRUE(e->toggleBuiltInModel().ok());
                EXPECT_EQ(e->view->builtInModel, 0);
                EXPECT_TRUE(builtMesh(*e) == freshMesh);
            }
        }
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}

// Every mode's frame after the replace is the frame of an engine started on
// the opened model with the same keys. The replaced engine last drew the
// sample model zoomed in, a larger region than the cube's, which its next
// clear must still cover.
TEST(ReplaceModel, FramesAreThoseOfAnEngineStartedOnTheModel) {
    static const std::vector<uint8_t> cube = writer3ds::modelBytes({writer3ds::cube()});
    const std::vector<Key> keys = {Key::SeededTab, Key::F3, Key::F3};
    for (const EngineApi* e : test::supportedEngines()) {
        SCOPED_TRACE(e->name);
        ASSERT_TRUE(test::playHistory(*e, History{"sample", "sample", keys}));
        e->writable.view->frameCounter = 70;
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            e->writable.view->renderMode = RenderMode(mode);
            e->renderFrame();
        }
        ASSERT_TRUE(e->replaceModel(cube.data(), uint32_t(cube.size())).ok());
        std::vector<size_t> replaced;
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            e->writable.view->renderMode = RenderMode(mode);
            e->renderFrame();
            replaced.push_back(test::surfacesHash(*e));
        }

        ASSERT_TRUE(e->startEngine(cube.data(), uint32_t(cube.size())).ok());
        for (Key k : keys) test::pressKey(*e, k);
        e->writable.view->frameCounter = 70;
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            e->writable.view->renderMode = RenderMode(mode);
            e->renderFrame();
            EXPECT_EQ(test::surfacesHash(*e), replaced[mode]) << "mode " << mode;
        }
    }
}

std::vector<uint8_t> meshFile(std::vector<std::array<float, 3>> vertices,
                              std::vector<std::array<uint16_t, 3>> faces) {
    writer3ds::MeshData mesh;
    mesh.vertices = std::move(vertices);
    mesh.faces = std::move(faces);
    return writer3ds::modelBytes({mesh});
}

struct Refused {
    const char* what;
    std::vector<uint8_t> bytes;
    MeshError error;
};

std::vector<Refused> refusedModels() {
    using namespace writer3ds;
    const std::vector<std::array<float, 3>> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    const std::vector<uint8_t>& sample = test::sampleModelBytes();
    // Large enough to fill the store up to its capacity before it is refused.
    std::vector<std::array<float, 3>> tooMany(MaxVertices + 1);
    for (int i = 0; i < MaxVertices + 1; ++i) tooMany[i] = {float(i), float(i % 7), 1.0f};
    return {
        {"no mesh", modelBytes({}), MeshError::Empty},
        {"too large", meshFile(tooMany, {{0, 1, 2}}), MeshError::TooLarge},
        {"face past the vertices", meshFile(three, {{0, 1, 3}}), MeshError::BadFaceIndex},
        {"NaN coordinate", meshFile({{0, 0, 0}, {1, std::nanf(""), 0}, {0, 1, 1}}, {{0, 1, 2}}),
         MeshError::BadCoordinates},
        // Its vertices are stored before the faces turn out to be missing.
        {"sample cut in half", std::vector<uint8_t>(sample.begin(), sample.begin() + sample.size() / 2),
         MeshError::Empty},
        {"vertex count past its chunk",
         concat({chunkBytes(id::Main, chunkBytes(id::Editor, objectChunk("v", chunkBytes(id::TriangleMesh,
                 concat({vertexListChunk(three, 65535), faceListChunk({{0, 1, 2}})})))))}),
         MeshError::RecordsPastChunk},
        {"not a 3DS file", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, MeshError::Empty},
        {"nothing", {}, MeshError::Empty},
    };
}

// Nothing of the current model is lost: model buffer, builtInModel and the
// whole mesh store stay bit for bit, and so does the next frame; the result
// is the extraction's own, as start-up reports it.
TEST(ReplaceModel, RefusedModelChangesNothing) {
    const std::vector<Refused> refused = refusedModels();
    for (const EngineApi* e : test::supportedEngines()) {
        for (const History& state : StartStates) {
            for (const Refused& r : refused) {
                SCOPED_TRACE(std::string(e->name) + ", " + r.what + " over " + state.name);
                enterState(*e, state);
                const ModelBuffer buffer = *e->modelBuffer;
                ViewState view = *e->view;
                // The next frame, drawn twice from the same surfaces (the
                // trail is on), before and after the refused model.
                const test::Frame before = test::captureFrame(*e);
                e->renderFrame();
                const size_t frame = test::surfacesHash(*e);
                e->loadSurfaces(before.pixels.data(), before.depths.data());
                const std::vector<uint8_t> store = wholeMeshStore(*e);

                const ExtractResult result = e->replaceModel(r.bytes.data(), uint32_t(r.bytes.size()));
                EXPECT_EQ(result.error, r.error) << result.message;
                EXPECT_TRUE(wholeMeshStore(*e) == store);
                EXPECT_EQ(e->modelBuffer->bytes, buffer.bytes);
                EXPECT_EQ(e->modelBuffer->size, buffer.size);
                EXPECT_TRUE(sameView(*e->view, view));
                e->renderFrame();
                EXPECT_EQ(test::surfacesHash(*e), frame);

                const ExtractResult atStartUp = e->startEngine(r.bytes.data(), uint32_t(r.bytes.size()));
                EXPECT_EQ(atStartUp.error, result.error);
                EXPECT_STREQ(atStartUp.message, result.message);
            }
        }
    }
}

}  // namespace
