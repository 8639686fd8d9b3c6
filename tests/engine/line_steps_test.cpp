// The line modes' face steps: corner a to corner b, positions taken from the
// packed corner, colours and coordinates from the mode's inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/engine_state.h"
#include "core/env_coord.h"
#include "lighting/light_maps.h"
#include "lighting/maps_changed.h"
#include "lighting/procedural_textures.h"
#include "pipeline/mode_steps.h"
#include "pipeline/surfaces.h"
#include "pipeline/vertex_shades.h"
#include "support/flavoured_test.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

// Sets one texel for the length of a test.
class TexelOverride {
public:
    TexelOverride(uint32_t* map, int column, int row, uint32_t value)
        : texel_(map + row * MapSize + column), saved_(*texel_) {
        *texel_ = value;
        markMapsChanged();
    }
    ~TexelOverride() {
        *texel_ = saved_;
        markMapsChanged();
    }

private:
    uint32_t* texel_;
    uint32_t saved_;
};

class FLAVOURED(LineSteps) : public testing::Test {
protected:
    void SetUp() override {
        saved_ = engine.mesh;
        std::fill(engine.surfaces.frame.begin(), engine.surfaces.frame.end(), 0u);
        std::fill(engine.surfaces.depth.begin(), engine.surfaces.depth.end(), DepthClearInt);
        // Vertex 3 looks along +x, vertex 8 along +y; vertex 5 is never used.
        engine.mesh.transformedNormals[3] = Float3{1.0f, 0.0f, 0.0f};
        engine.mesh.transformedNormals[8] = Float3{0.0f, 1.0f, 0.0f};
        engine.mesh.texCoords[3] = TexCoord{40, 7};
        engine.mesh.texCoords[8] = TexCoord{50, 7};
    }
    void TearDown() override { engine.mesh = saved_; }

    // Corner a at (10, 20), vertex 3; corner b at (20, 20), vertex 8; corner c elsewhere.
    static ProjectedFace face() {
        const auto corner = [](int16_t x, int16_t y, uint16_t vertex) {
            return ProjectedCorner{x, y, packXY(x, y), 50, vertex, 50.0f};
        };
        return ProjectedFace{corner(10, 20, 3), corner(20, 20, 8), corner(15, 200, 5), 0};
    }
    static uint32_t pixelAt(int x, int y) { return engine.surfaces.frame[y * FrameWidth + x]; }
    static int drawnCount() {
        return int(std::count_if(engine.surfaces.depth.begin(), engine.surfaces.depth.end(),
                                 [](uint32_t d) { return d != DepthClearInt; }));
    }

private:
    inline static MeshStore saved_;
};

// (1, 0) addresses column 510, row 255; (0, 1) column 255, row 510.
TEST_F(FLAVOURED(LineSteps), GouraudLineShadesFromCornerAToB) {
    const TexelOverride atA(engine.maps.shading, 510, 255, 0xFF000000u);
    const TexelOverride atB(engine.maps.shading, 255, 510, 0xFF640A00u);  // red 100, green 10
    shadeVertices(9);  // the frame's vertex pass that mode 9's endpoints read
    stepGouraudLine(wholeFrameTarget(), face());
    ASSERT_EQ(drawnCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pixelAt(10 + i, 20), uint32_t(10 * i) << 16 | uint32_t(i) << 8);
}

TEST_F(FLAVOURED(LineSteps), EnvironmentLineUsesEnvCoordOnTheEnvironmentMap) {
    const TexelOverride atA(engine.maps.environment, 510, 255, 0x11223344u);
    const TexelOverride atB(engine.maps.environment, 255, 510, 0x55667788u);
    coordVertices(9);  // the frame's vertex pass that mode 11's endpoints read
    stepEnvironmentLine(wholeFrameTarget(), face());
    ASSERT_EQ(drawnCount(), 10);
    // u runs from 510 to 255 and v from 255 to 510 in steps of 25.5 texels.
    EXPECT_EQ(pixelAt(10, 20), 0x11223344u);
    for (int i = 1; i < 10; ++i) {
        const int u = (510 * 256 + i * ((-255 * 256) / 10)) >> 8;
        const int v = (255 * 256 + i * ((255 * 256) / 10)) >> 8;
        EXPECT_EQ(pixelAt(10 + i, 20), engine.maps.environment[v * MapSize + u]);
    }
}

TEST_F(FLAVOURED(LineSteps), TextureLineUsesTexCoordsOnTheStripeTexture) {
    const TexelOverride first(engine.maps.stripes, 40, 7, 0xA0000001u);
    const TexelOverride last(engine.maps.stripes, 49, 7, 0xA0000002u);
    stepTextureLine(wholeFrameTarget(), face());
    ASSERT_EQ(drawnCount(), 10);
    EXPECT_EQ(pixelAt(10, 20), 0xA0000001u);
    EXPECT_EQ(pixelAt(19, 20), 0xA0000002u);
}

// The product and the sum are each rounded to float, then to the nearest
// integer with ties to even: 0.0019607544 gives 255.5 in float (256), where
// one rounding from double would give 255; its negative gives 254.5 (254).
TEST(FLAVOURED(EnvCoord), RoundsLikeFloatArithmeticWithTiesToEven) {
    EXPECT_EQ(envCoord(Float3{0.0f, 0.0f, 1.0f}).ex, 255);
    EXPECT_EQ(envCoord(Float3{1.0f, -1.0f, 0.0f}).ex, 510);
    EXPECT_EQ(envCoord(Float3{1.0f, -1.0f, 0.0f}).ey, 0);
    const float tie = 0.00196075439f;  // bits 0x3B008000
    EXPECT_EQ(envCoord(Float3{tie, -tie, 0.0f}).ex, 256);
    EXPECT_EQ(envCoord(Float3{tie, -tie, 0.0f}).ey, 254);
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
