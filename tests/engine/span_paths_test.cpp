// Every span routine fills the same pixels through its group path and through
// its one-pixel path, whatever the width, the column alignment, the clipping
// and the mix of lanes that pass the depth test.
#include <cstring>
#include <functional>
#include <vector>

#include "core/engine_state.h"
#include "multilayer/double_texture.h"
#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_triangle.h"
#include "support/surface_fixture.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

constexpr int Row = 300;
constexpr int LastRow = FrameHeight - 1;

const uint32_t* patternMap() {
    static std::vector<uint32_t> map = [] {
        std::vector<uint32_t> m(MapTexels);
        uint32_t s = 7;
        for (uint32_t& t : m) t = s = s * 1664525u + 1013904223u;
        return m;
    }();
    return map.data();
}

struct Routine {
    const char* name;
    bool floatDepth;
    float nearDepth, farDepth;  // the span's depth range, as stored values
    std::function<void(int xA, int xB, SpanPath)> fill;
};

std::vector<Routine> routines(int row = Row) {
    const int32_t z0 = 900 * 65536, z1 = 980 * 65536;
    return {
        {"flat", false, float(z0), float(z1),
         [=](int a, int b, SpanPath p) { fillFlatSpan(wholeFrameTarget(), row, a, b, z0, z1, 0xFF123456u, p); }},
        {"gouraud", false, 900 * 256, 980 * 256,
         [row](int a, int b, SpanPath p) {
             fillGouraudSpan(wholeFrameTarget(), row, a, b, 900 * 256 + 77, 980 * 256, 250, 3, 128, 0, 255, 129, p);
         }},
        {"textured", false, 900 * 256, 980 * 256,
         [row](int a, int b, SpanPath p) {
             fillTexturedSpan(wholeFrameTarget(), row, a, b, patternMap(), 5 * 256 + 9, 500 * 256, 900 * 256,
                              511 * 256 + 255, 2 * 256, 980 * 256, p);
         }},
        {"double texture", false, 900 * 256, 980 * 256,
         [row](int a, int b, SpanPath p) {
             const MapSpanEnd left{5 * 256 + 9, 500 * 256, 30 * 256 + 7, 400 * 256, 900 * 256};
             const MapSpanEnd right{511 * 256 + 255, 2 * 256, 480 * 256, 20 * 256 + 99, 980 * 256};
             fillDoubleTextureSpan(wholeFrameTarget(), row, a, b, left, right, patternMap(), patternMap(), p);
         }},
        {"float depth", true, 1000.0f, 1001.0f,
         [row](int a, int b, SpanPath p) {
             fillFlatSpanFloatDepth(wholeFrameTarget(), row, a, b, 1000.0f, 1001.0f, 0xFF654321u, p);
         }},
    };
}

// Stored depths spread over the span's range, so that some lanes of a group
// pass and others fail.
void fillDepths(const Routine& r, uint32_t seed, int row = Row) {
    SurfaceTest::clearSurfaces(0);
    for (int x = 0; x < FrameWidth; ++x) {
        seed = seed * 1664525u + 1013904223u;
        const float t = float(seed >> 8) / float(1 << 24);
        const float d = r.nearDepth + (r.farDepth - r.nearDepth) * (t * 1.2f - 0.1f);
        uint32_t bits;
        if (r.floatDepth)
            std::memcpy(&bits, &d, 4);
        else
            bits = uint32_t(int32_t(d));
        engine.surfaces.depth[row * FrameWidth + x] = bits;
    }
}

TEST(FLAVOURED(SpanPaths), GroupsAndSinglePixelsAgree) {
    struct Ends {
        int a, b;
    };
    std::vector<Ends> spans;
    for (int width = 1; width <= 9; ++width)
        for (int start = 0; start < 8; ++start) {
            spans.push_back({start + 16, start + 16 + width});
            spans.push_back({start + 16 + width, start + 16});  // ends given right to left
        }
    for (int width = 10; width <= 19; ++width) spans.push_back({-7, width - 7});  // left clip
    for (int width = 1; width <= 9; ++width) spans.push_back({1195 - width, 1203});  // right clip
    spans.push_back({-500, 1700});

    for (const Routine& r : routines()) {
        SCOPED_TRACE(r.name);
        int partialGroups = 0;
        for (size_t s = 0; s < spans.size(); ++s) {
            const Ends e = spans[s];
            fillDepths(r, uint32_t(s));
            r.fill(e.a, e.b, SpanPath::Groups);
            const std::vector<uint32_t> frame(engine.surfaces.frame + Row * FrameWidth - 4,
                                              engine.surfaces.frame + (Row + 1) * FrameWidth + 4);
            const std::vector<uint32_t> depths(engine.surfaces.depth + Row * FrameWidth - 4,
                                               engine.surfaces.depth + (Row + 1) * FrameWidth + 4);
            fillDepths(r, uint32_t(s));
            r.fill(e.a, e.b, SpanPath::Single);
            ASSERT_TRUE(std::equal(frame.begin(), frame.end(), engine.surfaces.frame + Row * FrameWidth - 4))
                << "span " << e.a << " to " << e.b;
            ASSERT_TRUE(std::equal(depths.begin(), depths.end(), engine.surfaces.depth + Row * FrameWidth - 4))
                << "span " << e.a << " to " << e.b;
            int drawn = 0;
            for (int x = 0; x < FrameWidth; ++x) drawn += SurfaceTest::pixel(x, Row) != 0;
            const int lo = std::max(0, std::min(e.a, e.b)), hi = std::min(1200, std::max(e.a, e.b));
            partialGroups += drawn > 0 && drawn < hi - lo;
            EXPECT_EQ(SurfaceTest::drawnPixels(), drawn) << "a pixel outside the row";
        }
        EXPECT_GT(partialGroups, int(spans.size()) / 2);  // the fixture mixes lanes as meant
    }
}

TEST(FLAVOURED(SpanPaths), SpansEndingAtTheLastPixelStayInsideTheSurfaces) {
    // Groups there would reach past the surfaces' end: the routines must fall
    // back to single pixels and still agree with the one-pixel path.
    for (const Routine& r : routines(LastRow)) {
        SCOPED_TRACE(r.name);
        for (int width = 1; width <= 9; ++width) {
            fillDepths(r, uint32_t(width), LastRow);
            r.fill(FrameWidth - width, FrameWidth, SpanPath::Groups);
            const std::vector<uint32_t> frame(engine.surfaces.frame + LastRow * FrameWidth, engine.surfaces.frame + FramePixels);
            const std::vector<uint32_t> depths(engine.surfaces.depth + LastRow * FrameWidth, engine.surfaces.depth + FramePixels);
            fillDepths(r, uint32_t(width), LastRow);
            r.fill(FrameWidth - width, FrameWidth, SpanPath::Single);
            ASSERT_TRUE(std::equal(frame.begin(), frame.end(), engine.surfaces.frame + LastRow * FrameWidth)) << width;
            ASSERT_TRUE(std::equal(depths.begin(), depths.end(), engine.surfaces.depth + LastRow * FrameWidth)) << width;
            int drawn = 0;
            for (int x = 0; x < FrameWidth; ++x) drawn += SurfaceTest::pixel(x, LastRow) != 0;
            EXPECT_EQ(SurfaceTest::drawnPixels(), drawn) << "a pixel outside the row";
        }
    }
}

using FLAVOURED(Spans) = SurfaceTest;

TEST_F(FLAVOURED(Spans), IntegerDepthsStepByTheTruncatedQuotient) {
    // 16.16 depth over a span of 9: dz = (z1 - z0) / 9 truncated; the left end
    // is drawn, the right end is not.
    const int32_t z0 = 1000 * 65536 + 5, z1 = 900 * 65536;
    const int32_t dz = (z1 - z0) / 9;
    fillFlatSpan(wholeFrameTarget(), 10, 7, 16, z0, z1, 0xFF00FF00u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(int32_t(depth(7 + i, 10)), z0 + i * dz) << i;
    EXPECT_EQ(pixel(16, 10), 0u);
    EXPECT_EQ(pixel(6, 10), 0u);
    // Clipped on the left by 5 columns: the first drawn pixel is number 5.
    clearSurfaces(DepthClearInt);
    fillFlatSpan(wholeFrameTarget(), 11, -5, 4, z0, z1, 0xFF00FF00u);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(int32_t(depth(x, 11)), z0 + (x + 5) * dz) << x;
}

TEST_F(FLAVOURED(Spans), RowsAndEndsOutsideTheFrameDrawNothing) {
    const int ends[][3] = {{-1, 0, 10}, {675, 0, 10}, {5, 1200, 1300}, {5, -30, 0},
                           {5, 40, 40}, {-32768, 0, 1200}, {32767, 0, 1200}};
    for (const auto& e : ends) {
        fillFlatSpan(wholeFrameTarget(), e[0], e[1], e[2], 0, 0, 0xFFFFFFFFu);
        fillGouraudSpan(wholeFrameTarget(), e[0], e[1], e[2], 0, 0, 1, 1, 1, 1, 1, 1);
        fillTexturedSpan(wholeFrameTarget(), e[0], e[1], e[2], patternMap(), 0, 0, 0, 0, 0, 0);
        fillFlatSpanFloatDepth(wholeFrameTarget(), e[0], e[1], e[2], 0.0f, 0.0f, 0xFFFFFFFFu);
    }
    EXPECT_EQ(drawnPixels(), 0);
    fillFlatSpan(wholeFrameTarget(), 5, 1199, 1300, 0, 0, 0xFFFFFFFFu);  // only the last column
    fillFlatSpan(wholeFrameTarget(), 6, -100, 1, 0, 0, 0xFFFFFFFFu);     // only the first
    EXPECT_EQ(drawnPixels(), 2);
    EXPECT_NE(pixel(1199, 5), 0u);
    EXPECT_NE(pixel(0, 6), 0u);
}

TEST_F(FLAVOURED(Spans), SpansEndingAtTheLastPixelOfTheSurfaces) {
    // The last pixels of the last row, where a group of four would reach past
    // the end of both surfaces: every width from 1 to 9 draws its pixels, the
    // same in both paths.
    const int last = FrameHeight - 1;
    for (int width = 1; width <= 9; ++width) {
        for (SpanPath path : {SpanPath::Groups, SpanPath::Single}) {
            clearSurfaces(DepthClearInt);
            fillGouraudSpan(wholeFrameTarget(), last, FrameWidth - width, FrameWidth + 3, 900 * 256, 901 * 256, 10,
                            20, 30, 40, 50, 60, path);
            fillTexturedSpan(wholeFrameTarget(), last - 1, FrameWidth, FrameWidth - width, patternMap(), 7 * 256,
                             9 * 256, 900 * 256, 300 * 256, 200 * 256, 950 * 256, path);
            fillTexturedSpan(wholeFrameTarget(), last, FrameWidth - width, FrameWidth, patternMap(), 7 * 256, 9 * 256,
                             800 * 256, 300 * 256, 200 * 256, 850 * 256, path);
            EXPECT_EQ(drawnPixels(), 2 * width) << width;
            // The nearer textured span covers the Gouraud one.
            const int32_t du = (293 * 256) / width, dv = (191 * 256) / width;
            for (int i = 0; i < width; ++i) {
                const int32_t u = 7 * 256 + i * du, v = 9 * 256 + i * dv;
                EXPECT_EQ(pixel(FrameWidth - width + i, last), patternMap()[(v >> 8) * 512 + (u >> 8)])
                    << width << " " << i;
            }
        }
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
