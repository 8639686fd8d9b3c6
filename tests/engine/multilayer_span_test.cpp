// The span routines of modes 4, 6, 7 and 8: per-pixel colours, the depth test,
// black-with-depth outside the light map, and mode 7's groups of four.
#include <cstring>
#include <vector>

#include "core/engine_state.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "multilayer/modulate.h"
#include "pipeline/surfaces.h"
#include "support/flavoured_test.h"
#include "support/height_slopes_of.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

namespace {

constexpr uint32_t Untouched = 0xDEADBEEFu;
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Light = 0x00C86432u;  // red 200, green 100, blue 50

int32_t fix(int value) { return value * 256; }

struct SpanFixture : ::testing::Test {
    std::vector<uint32_t> texture = std::vector<uint32_t>(MapTexels);
    std::vector<uint32_t> light = std::vector<uint32_t>(MapTexels, Light);
    std::vector<uint8_t> heights = std::vector<uint8_t>(MapTexels, 0);
    void SetUp() override {
        // Columns 0 to 255 white, 256 to 511 red.
        for (int i = 0; i < MapTexels; ++i) texture[i] = (i % MapSize) < 256 ? White : Red;
        for (int i = 0; i < FramePixels; ++i) engine.surfaces.frame[i] = Untouched, engine.surfaces.depth[i] = DepthClearInt;
    }
    static uint32_t pixel(int x, int y) { return engine.surfaces.frame[y * FrameWidth + x]; }
    static int32_t depth(int x, int y) { return int32_t(engine.surfaces.depth[y * FrameWidth + x]); }
};

using FLAVOURED(MultilayerSpan) = SpanFixture;

}  // namespace

TEST_F(FLAVOURED(MultilayerSpan), WhiteAndRedTexelsUnderColouredLight) {
    // Pixel 0 on the white column 250, pixel 1 on the red column 260.
    const int y = 3;
    fillGouraudTextureSpan(wholeFrameTarget(), y, 100, 102, {fix(200), fix(100), fix(50), fix(10), fix(250), fix(7)},
                           {fix(200), fix(100), fix(50), fix(10), fix(270), fix(7)}, texture.data());
    EXPECT_EQ(pixel(100, y), 0x00C76331u);
    EXPECT_EQ(pixel(101, y), 0x00C70000u);
    EXPECT_EQ(depth(100, y), fix(7));

    const MapSpanEnd left{fix(250), fix(10), fix(40), fix(60), fix(7)}, right{fix(270), fix(10), fix(40), fix(60), fix(7)};
    fillDoubleTextureSpan(wholeFrameTarget(), y + 1, 100, 102, left, right, light.data(), texture.data());
    EXPECT_EQ(pixel(100, y + 1), 0x00C76331u);
    EXPECT_EQ(pixel(101, y + 1), 0x00C70000u);

    fillBumpTextureSpan(wholeFrameTarget(), y + 2, 100, 102, {fix(250), fix(10), fix(40), fix(60), fix(7), fix(250), fix(10)},
                        {fix(270), fix(10), fix(40), fix(60), fix(7), fix(270), fix(10)}, light.data(),
                        test::slopesOf(heights).data(), texture.data());
    EXPECT_EQ(pixel(100, y + 2), 0x00C76331u);
    EXPECT_EQ(pixel(101, y + 2), 0x00C70000u);
}

TEST_F(FLAVOURED(MultilayerSpan), BumpOutsideLightMapIsBlackWithDepthWritten) {
    // ey = 0 and a height step to the right: the column becomes -1.
    heights[20 * MapSize + 11] = 1;
    const int y = 9;
    const MapSpanEnd end{fix(10), fix(20), fix(100), fix(0), fix(33)};
    fillBumpSpan(wholeFrameTarget(), y, 50, 51, end, end, light.data(), test::slopesOf(heights).data());
    EXPECT_EQ(pixel(50, y), 0u);
    EXPECT_EQ(depth(50, y), fix(33));
    fillBumpTextureSpan(wholeFrameTarget(), y + 1, 50, 51, {fix(10), fix(20), fix(100), fix(0), fix(33), fix(10), fix(20)},
                        {fix(10), fix(20), fix(100), fix(0), fix(33), fix(10), fix(20)}, light.data(), test::slopesOf(heights).data(),
                        texture.data());
    EXPECT_EQ(pixel(50, y + 1), 0u);
    EXPECT_EQ(depth(50, y + 1), fix(33));
}

TEST_F(FLAVOURED(MultilayerSpan), BumpTextureRoundsItsDepthStep) {
    // Depth 0 to 5 (24.8: 0 to 1280) over 3 pixels: 426.67 rounds to 427, where
    // the truncating modes step by 426.
    const int y = 2;
    fillBumpTextureSpan(wholeFrameTarget(), y, 0, 3, {0, 0, fix(9), fix(9), 0, 0, 0}, {0, 0, fix(9), fix(9), fix(5), 0, 0}, light.data(),
                        test::slopesOf(heights).data(), texture.data());
    EXPECT_EQ(depth(2, y), 854);
    fillBumpSpan(wholeFrameTarget(), y + 1, 0, 3, {0, 0, fix(9), fix(9), 0}, {0, 0, fix(9), fix(9), fix(5)}, light.data(), test::slopesOf(heights).data());
    EXPECT_EQ(depth(2, y + 1), 852);
}

// Mode 7 fills groups of four and then single pixels; whatever the span's
// start and width and whichever lanes pass, each pixel must get its own
// colour and depth, and a failing pixel must stay untouched.
TEST_F(FLAVOURED(MultilayerSpan), DoubleTextureGroupsWriteExactlyThePassingLanes) {
    // Texels and light texels that differ per column and row.
    for (int i = 0; i < MapTexels; ++i) {
        texture[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        light[i] = uint32_t(i) * 40503u + 0x80808080u;
    }
    const int y = 100;
    const int32_t step[4] = {300, 77, -129, 41};  // u, v, ex, ey per pixel
    for (int start = 0; start < 8; ++start) {
        for (int w = 1; w <= 13; ++w) {
            for (int i = 0; i < FramePixels; ++i) engine.surfaces.frame[i] = Untouched, engine.surfaces.depth[i] = DepthClearInt;
            // Every third pixel is blocked by a nearer stored depth; columns
            // start + 4 to start + 7 all blocked, so one group has no passing lane.
            for (int i = 0; i < w; ++i) {
                const bool blocked = i % 3 == 1 || (i >= 4 && i < 8);
                if (blocked) engine.surfaces.depth[y * FrameWidth + start + i] = 0;
            }
            const MapSpanEnd left{fix(100), fix(200), fix(300), fix(150), fix(50)};
            MapSpanEnd right = left;
            right.u += step[0] * w, right.v += step[1] * w, right.ex += step[2] * w, right.ey += step[3] * w;
            right.depth += 10 * w;
            // Ends given right first: the span swaps them.
            fillDoubleTextureSpan(wholeFrameTarget(), y, start + w, start, right, left, light.data(), texture.data());
            for (int i = -1; i <= w; ++i) {
                const int x = start + i;
                if (x < 0) continue;
                const bool blocked = i < 0 || i >= w || i % 3 == 1 || (i >= 4 && i < 8);
                if (blocked) {
                    ASSERT_EQ(pixel(x, y), Untouched) << "start " << start << " w " << w << " i " << i;
                    continue;
                }
                const int32_t u = left.u + i * step[0], v = left.v + i * step[1];
                const int32_t ex = left.ex + i * step[2], ey = left.ey + i * step[3];
                const uint32_t t = texture[((v >> 8) * MapSize + (u >> 8)) & MapIndexMask];
                const uint32_t e = light[((ey >> 8) * MapSize + (ex >> 8)) & MapIndexMask];
                ASSERT_EQ(pixel(x, y), modulate(t, e)) << "start " << start << " w " << w << " i " << i;
                ASSERT_EQ(depth(x, y), left.depth + i * 10) << "start " << start << " w " << w << " i " << i;
            }
        }
    }
}

TEST_F(FLAVOURED(MultilayerSpan), ClippedSpansStayInsideTheFrame) {
    // Far outside on both sides, with coordinates that run out of the maps.
    const MapSpanEnd a{fix(-5000), fix(9000), fix(-300), fix(7000), fix(20)};
    const MapSpanEnd b{fix(30000), fix(-20000), fix(20000), fix(-9000), fix(-20)};
    fillDoubleTextureSpan(wholeFrameTarget(), 674, -32768, 32767, a, b, light.data(), texture.data());
    fillBumpSpan(wholeFrameTarget(), 0, 32767, -32768, a, b, light.data(), test::slopesOf(heights).data());
    EXPECT_NE(pixel(0, 674), Untouched);
    EXPECT_NE(pixel(1199, 674), Untouched);
    EXPECT_NE(pixel(1199, 0), Untouched);
    fillBumpSpan(wholeFrameTarget(), 675, 0, 100, a, b, light.data(), test::slopesOf(heights).data());
    fillBumpSpan(wholeFrameTarget(), -1, 0, 100, a, b, light.data(), test::slopesOf(heights).data());
    EXPECT_EQ(pixel(0, 1), Untouched);
}
