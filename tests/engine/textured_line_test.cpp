// The textured line: texture coordinates along the walk, v the row and u the
// column of the map, the texel written as stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/engine_state.h"
#include "pipeline/surfaces.h"
#include "raster/textured_line.h"
#include "support/flavoured_test.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

void clearSurfaces() {
    std::fill(engine.surfaces.frame.begin(), engine.surfaces.frame.end(), 0u);
    std::fill(engine.surfaces.depth.begin(), engine.surfaces.depth.end(), DepthClearInt);
}

TexturedLineEndpoint endpoint(int x, int y, int depth, int u, int v) {
    return TexturedLineEndpoint{swapHalves(packXY(int16_t(x), int16_t(y))), int16_t(depth), int16_t(u),
                                int16_t(v)};
}

// Every texel holds its own number, with a varying alpha byte.
const std::vector<uint32_t>& numberedMap() {
    static const std::vector<uint32_t> map = [] {
        std::vector<uint32_t> m(MapTexels);
        for (uint32_t i = 0; i < MapTexels; ++i) m[i] = i | (i * 0x9Eu) << 24;
        return m;
    }();
    return map;
}

uint32_t pixelAt(int x, int y) { return engine.surfaces.frame[y * FrameWidth + x]; }

TEST(FLAVOURED(TexturedLine), EqualCoordinatesGiveOneTexelThroughout) {
    clearSurfaces();
    const uint32_t* map = numberedMap().data();
    drawTexturedLine(wholeFrameTarget(), endpoint(30, 40, 0, 300, 200), endpoint(47, 52, 0, 300, 200), map);
    int drawn = 0;
    for (uint32_t i = 0; i < FramePixels; ++i) {
        if (engine.surfaces.depth[i] == DepthClearInt) continue;
        ++drawn;
        EXPECT_EQ(engine.surfaces.frame[i], map[200 * MapSize + 300]);
    }
    EXPECT_EQ(drawn, 17);
}

// u and v grow from the start endpoint, v selecting the row and u the column:
// on a steep line, pixel k reads texel (u0 + k * du, v0 + k * dv) with the
// 24.8 steps truncated, (40 * 256) / 20 = 512 and (-20 * 256) / 20 = -256.
TEST(FLAVOURED(TexturedLine), InterpolatesUAsColumnAndVAsRowFromTheStart) {
    clearSurfaces();
    const uint32_t* map = numberedMap().data();
    drawTexturedLine(wholeFrameTarget(), endpoint(107, 80, 0, 140, 300), endpoint(100, 60, 0, 100, 320), map);
    for (int k = 0; k < 20; ++k) {
        const int row = 60 + k;
        const int column = (100 * 256 + k * ((7 * 256) / 20)) >> 8;
        EXPECT_EQ(pixelAt(column, row), map[(320 - k) * MapSize + (100 + 2 * k)]) << "pixel " << k;
    }
}

// On the stripe pattern (16 white texels, then 16 red ones with alpha 0), a
// 64-pixel line from u = 128 to u = 192 shows four runs of 16, and the red
// texels' alpha byte 0 is written through.
TEST(FLAVOURED(TexturedLine), StripeRunsAlternateEverySixteenPixels) {
    std::vector<uint32_t> stripes(MapTexels);
    for (uint32_t i = 0; i < MapTexels; ++i) stripes[i] = (i / 16) % 2 == 0 ? 0xFFFFFFFFu : 0x00FF0000u;
    clearSurfaces();
    drawTexturedLine(wholeFrameTarget(), endpoint(300, 20, 0, 192, 77), endpoint(236, 20, 0, 128, 77), stripes.data());
    for (int k = 0; k < 64; ++k) {
        const uint32_t expected = (k / 16) % 2 == 0 ? 0xFFFFFFFFu : 0x00FF0000u;
        ASSERT_EQ(pixelAt(236 + k, 20), expected) << "pixel " << k;
    }
    EXPECT_EQ(engine.surfaces.depth[20 * FrameWidth + 300], DepthClearInt);
}

// Only pixels nearer than the stored depth take the texel; the depth itself
// is interpolated in 24.8 from the start endpoint.
TEST(FLAVOURED(TexturedLine), DepthTestedPixelByPixel) {
    clearSurfaces();
    const uint32_t* map = numberedMap().data();
    // The second line runs from depth 200 down to 0 over the first line at depth 100.
    drawTexturedLine(wholeFrameTarget(), endpoint(10, 5, 100, 1, 1), endpoint(20, 5, 100, 1, 1), map);
    drawTexturedLine(wholeFrameTarget(), endpoint(10, 5, 200, 2, 2), endpoint(20, 5, 0, 2, 2), map);
    for (int k = 0; k < 10; ++k) {
        const int depth = 200 * 256 + k * ((-200 * 256) / 10);
        const bool second = depth < 100 * 256;
        EXPECT_EQ(pixelAt(10 + k, 5), second ? map[2 * MapSize + 2] : map[MapSize + 1]) << "pixel " << k;
        EXPECT_EQ(int32_t(engine.surfaces.depth[5 * FrameWidth + 10 + k]), second ? depth : 100 * 256);
    }
}

TEST(FLAVOURED(TexturedLine), LineWithAnEndpointOutsideTheFrameIsDropped) {
    clearSurfaces();
    const uint32_t* map = numberedMap().data();
    drawTexturedLine(wholeFrameTarget(), endpoint(1200, 10, 0, 5, 5), endpoint(1100, 10, 0, 5, 5), map);
    drawTexturedLine(wholeFrameTarget(), endpoint(50, 600, 0, 5, 5), endpoint(50, 675, 0, 5, 5), map);
    drawTexturedLine(wholeFrameTarget(), endpoint(50, 600, 0, 5, 5), endpoint(50, 600, 0, 5, 5), map);
    EXPECT_EQ(std::count(engine.surfaces.depth.begin(), engine.surfaces.depth.end(), DepthClearInt), FramePixels);
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
