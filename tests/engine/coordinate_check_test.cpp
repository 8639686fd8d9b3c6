// Models whose coordinates cannot be centred and scaled into finite values
// are refused when loaded; the fuzzer found that a NaN coordinate otherwise
// reaches the float-to-integer conversions of the texture coordinates.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "engine/engine.h"
#include "pipeline/surfaces.h"
#include "support/flavoured_test.h"
#include "support/model_fixture.h"
#include "writer3ds.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

using namespace writer3ds;

constexpr float Inf = std::numeric_limits<float>::infinity();

// The message decides which half of the test a case takes: text has to match the refusal exactly,
// null leads to the checks on the loaded mesh.
struct Case {
    const char* what;
    std::vector<std::array<float, 3>> vertices;  // as the file holds them: X, Y, Z
    const char* message;                         // null: the model loads
};

// Loads through F2 back from the built-in object, the same path as start-up.
ExtractResult loadAsFileModel(const fixture::ExactBuffer& buffer) {
    engine.modelBuffer = ModelBuffer{buffer.data(), buffer.size()};
    // Set anew on each call, so the toggle goes from the built-in object to the buffer whatever
    // the case before left behind.
    engine.view.builtInModel = 0xFF;
    return toggleBuiltInModel();
}

// Compares whole 32-bit pixels, so a set top byte counts as not black too.
bool frameIsBlack() {
    for (uint32_t pixel : std::span(engine.surfaces.frame.begin(), FramePixels))
        if (pixel != 0) return false;
    return true;
}

TEST(FLAVOURED(CoordinateCheck), UnscalableModelsAreRefusedAndScalableExtremesLoadFinite) {
    const float nan = std::nanf("");
    // The finite extremes sit on either side of float's limit of about 3.4e38. 3e38 + 2e38
    // overflows, while 3.4e38 and -3.4e38 cancel to 0. 1 / 1e-40 would be 1e40 and overflows,
    // while 1 / 1e-30 is 1e30 and fits. The single point has no extent at all, yet must load.
    const Case cases[] = {
        {"NaN", {{0, 0, 0}, {1, nan, 0}, {0, 1, 1}}, "Vertex 1 has a coordinate that is not a finite number."},
        {"infinity", {{Inf, 0, 0}, {1, 0, 0}, {0, 1, 1}}, "Vertex 0 has a coordinate that is not a finite number."},
        {"negative infinity", {{0, 0, 0}, {1, 0, 0}, {0, 1, -Inf}}, "Vertex 2 has a coordinate that is not a finite number."},
        {"centre overflows", {{3e38f, 0, 0}, {2e38f, 1, 0}, {2e38f, 0, 1}}, "The model's coordinates are too large to be centred."},
        {"reciprocal overflows", {{0, 0, 0}, {1e-40f, 0, 0}, {0, 1e-40f, 0}}, "The model is too small to be scaled."},
        {"the whole float range", {{3.4e38f, 0, 0}, {-3.4e38f, 1, 0}, {0, 0, 1}}, nullptr},
        {"tiny but scalable", {{0, 0, 0}, {1e-30f, 0, 0}, {0, 1e-30f, 1e-30f}}, nullptr},
        {"all in one point", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, nullptr},
    };
    startEngineBuiltIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshData m;
        m.vertices = c.vertices;
        // The same triangle in both windings, so one of the two faces the viewer from either side.
        m.faces = {{0, 1, 2}, {2, 1, 0}};
        fixture::ExactBuffer buffer(modelBytes({m}));
        ExtractResult result = loadAsFileModel(buffer);
        if (c.message) {
            EXPECT_EQ(result.error, MeshError::BadCoordinates);
            EXPECT_STREQ(result.message, c.message);
            // Nothing of the object loaded before may survive a refusal; the black frames expected
            // below depend on these zero counts.
            EXPECT_EQ(engine.mesh.vertexCount, 0);
            EXPECT_EQ(engine.mesh.faceCount, 0);
        } else {
            // A failed load ends the whole test here, as the mesh checks below would mean nothing.
            ASSERT_TRUE(result.ok()) << result.message;
            for (int i = 0; i < engine.mesh.vertexCount; ++i) {
                for (float v : {engine.mesh.vertices[i].x, engine.mesh.vertices[i].y, engine.mesh.vertices[i].z}) {
                    EXPECT_TRUE(std::isfinite(v)) << "vertex " << i;
                    // The margin of 0.001 over 1 leaves room for rounding in the scaling.
                    EXPECT_LE(std::fabs(v), 1.001f) << "vertex " << i;
                }
                // Both ranges are centred on 256: u may stray 128 to either side, v only 64.
                EXPECT_GE(engine.mesh.texCoords[i].u, 128);
                EXPECT_LE(engine.mesh.texCoords[i].u, 384);
                EXPECT_GE(engine.mesh.texCoords[i].v, 192);
                EXPECT_LE(engine.mesh.texCoords[i].v, 320);
            }
        }
        // Every mode draws; a refused model leaves nothing to draw.
        for (int mode = 0; mode < RenderModeCount; ++mode) {
            // For a model that loaded, the drawing only has to run through; its pixels are not
            // compared.
            engine.view.renderMode = RenderMode(mode);
            renderAndAdvance();
            if (c.message) {
                EXPECT_TRUE(frameIsBlack()) << "mode " << mode;
            }
        }
        // The engine is shared by all cases, so the next one must not load under the last mode
        // drawn.
        engine.view.renderMode = 0;
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
