// A model refused as too large, made to fit: from its 3DS bytes or from the
// importer's mesh, the engine loads the simplified 3DS file as it loads any.
#include <gtest/gtest.h>

#include "flavours/flavours.h"
#include "simplify/fit_model.h"
#include "writer3ds.h"

namespace vedrik::simplify {
namespace {

using namespace writer3ds;

// Loads the fitted file and checks the store holds what the report says.
void expectLoads(const FittedModel& fitted) {
    ASSERT_TRUE(fitted.ok()) << fitted.error;
    const EngineApi& e = bestEngine();
    const ExtractResult loaded = e.startEngine(fitted.bytes.data(), uint32_t(fitted.bytes.size()));
    ASSERT_TRUE(loaded.ok()) << loaded.message;
    EXPECT_EQ(e.mesh->vertexCount, fitted.report.verticesAfter);
    EXPECT_EQ(e.mesh->faceCount, fitted.report.facesAfter);
    EXPECT_GT(fitted.report.facesAfter, StoreLimit * 9 / 10);
    // F2 to the built-in object and back extracts the same model again.
    EXPECT_TRUE(e.toggleBuiltInModel().ok());
    EXPECT_TRUE(e.toggleBuiltInModel().ok());
    EXPECT_EQ(e.mesh->faceCount, fitted.report.facesAfter);
}

TEST(FitModel, FromThe3dsBytesOfAModelTooLargeForTheStore) {
    const Bytes bytes = modelBytes({torusKnot(200, 20), torusKnot(200, 20), torusKnot(200, 20)});
    const EngineApi& e = bestEngine();
    ASSERT_EQ(e.startEngine(bytes.data(), uint32_t(bytes.size())).error, MeshError::TooLarge);
    const FittedModel fitted = fitModel(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(fitted.report.facesBefore, 24000u);
    EXPECT_EQ(fitted.report.verticesBefore, 12000u);
    expectLoads(fitted);
}

TEST(FitModel, FromTheImportersMesh) {
    // Its positions are taken; the bytes (an empty 3DS file) are not read.
    const MeshData knot = torusKnot(300, 40);
    io::TriangleMesh mesh;
    for (const auto& v : knot.vertices) mesh.positions.insert(mesh.positions.end(), v.begin(), v.end());
    for (const auto& f : knot.faces) mesh.indices.insert(mesh.indices.end(), f.begin(), f.end());
    const Bytes empty = modelBytes({});
    const FittedModel fitted = fitModel(empty.data(), uint32_t(empty.size()), &mesh);
    EXPECT_EQ(fitted.report.facesBefore, 24000u);
    expectLoads(fitted);
}

TEST(FitModel, ARefusalInTheReadersWords) {
    // Past the store's capacity, and a face that names a vertex no object has.
    MeshData knot = torusKnot(200, 25), bad = torusKnot(40, 8);
    bad.faces[5][1] = 400;
    const Bytes bytes = modelBytes({knot, knot, bad});
    const FittedModel fitted = fitModel(bytes.data(), uint32_t(bytes.size()));
    EXPECT_FALSE(fitted.ok());
    EXPECT_EQ(fitted.error, "Face 20005 names vertex 10400, but the model has only 10320 vertices.");
    EXPECT_TRUE(fitted.bytes.empty());
}

}  // namespace
}  // namespace vedrik::simplify
