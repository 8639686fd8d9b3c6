// The Gouraud line: the five walk cases, colour and depth along the line,
// the depth test and the whole-line rejection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/engine_state.h"
#include "pipeline/surfaces.h"
#include "raster/gouraud_line.h"
#include "support/flavoured_test.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

struct Pixel {
    int x, y;
};

void clearSurfaces() {
    std::fill(engine.surfaces.frame.begin(), engine.surfaces.frame.end(), 0u);
    std::fill(engine.surfaces.depth.begin(), engine.surfaces.depth.end(), DepthClearInt);
}

int drawnCount() {
    return int(std::count_if(engine.surfaces.depth.begin(), engine.surfaces.depth.end(),
                             [](uint32_t d) { return d != DepthClearInt; }));
}

GouraudLineEndpoint endpoint(int x, int y, int depth, int red = 0, int green = 0, int blue = 0) {
    return GouraudLineEndpoint{swapHalves(packXY(int16_t(x), int16_t(y))), int16_t(depth),
                               uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue)};
}

struct WalkCase {
    const char* name;
    Pixel start, end;            // start is the endpoint the line is walked from
    std::vector<Pixel> pixels;   // in walk order from the start
};

// Expected pixels worked out by hand from the walk rules.
const WalkCase walkCases[] = {
    {"vertical", {10, 10}, {10, 20},
     {{10, 10}, {10, 11}, {10, 12}, {10, 13}, {10, 14}, {10, 15}, {10, 16}, {10, 17}, {10, 18}, {10, 19}}},
    {"horizontal", {5, 7}, {9, 7}, {{5, 7}, {6, 7}, {7, 7}, {8, 7}}},
    {"diagonal up", {0, 10}, {5, 5}, {{0, 10}, {1, 9}, {2, 8}, {3, 7}, {4, 6}}},
    {"diagonal down", {3, 3}, {6, 6}, {{3, 3}, {4, 4}, {5, 5}}},
    // column step 3 * 256 / 10 = 76
    {"steep right", {10, 10}, {13, 20},
     {{10, 10}, {10, 11}, {10, 12}, {10, 13}, {11, 14}, {11, 15}, {11, 16}, {12, 17}, {12, 18}, {12, 19}}},
    // column step -768 / 10 = -76, truncated toward zero
    {"steep left", {20, 10}, {17, 20},
     {{20, 10}, {19, 11}, {19, 12}, {19, 13}, {18, 14}, {18, 15}, {18, 16}, {17, 17}, {17, 18}, {17, 19}}},
    // row step -768 / 5 = -153
    {"shallow up", {2, 5}, {7, 2}, {{2, 5}, {3, 4}, {4, 3}, {5, 3}, {6, 2}}},
    // row step -64: the row accumulator is floored, 673.75 gives row 673
    {"shallow at the frame corner", {1195, 674}, {1199, 673}, {{1195, 674}, {1196, 673}, {1197, 673}, {1198, 673}}},
};

// Each case, given either way round, draws its pixels from its start
// endpoint: the depth ramps from the start (0) by 10 per pixel.
TEST(FLAVOURED(GouraudLine), WalksEveryCaseFromItsStartEitherWayRound) {
    for (const WalkCase& c : walkCases) {
        const int n = int(c.pixels.size());
        const GouraudLineEndpoint a = endpoint(c.start.x, c.start.y, 0);
        const GouraudLineEndpoint b = endpoint(c.end.x, c.end.y, 10 * n);
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", reversed" : ""));
            clearSurfaces();
            if (reversed) drawGouraudLine(wholeFrameTarget(), b, a);
            else drawGouraudLine(wholeFrameTarget(), a, b);
            ASSERT_EQ(drawnCount(), n);
            for (int i = 0; i < n; ++i) {
                const Pixel p = c.pixels[i];
                EXPECT_EQ(engine.surfaces.depth[p.y * FrameWidth + p.x], uint32_t(10 * i * 256)) << "pixel " << i;
            }
        }
    }
}

// The walk rules written out case by case: the pixels of the line from p to
// q, each with its 24.8 depth.
struct WalkedPixel {
    int x, y, depth;
};
std::vector<WalkedPixel> walkByTheRules(Pixel p, int pDepth, Pixel q, int qDepth) {
    const auto outside = [](Pixel e) { return e.x < 0 || e.y < 0 || e.x > 1199 || e.y > 674; };
    if (outside(p) || outside(q)) return {};
    const int adx = std::abs(p.x - q.x), ady = std::abs(p.y - q.y);
    if (adx == 0 && ady == 0) return {};
    const bool steep = adx < ady;  // vertical lines too
    const bool startAtP = (adx == 0 || steep) ? p.y < q.y : p.x < q.x;
    const Pixel a = startAtP ? p : q, b = startAtP ? q : p;
    const int aDepth = startAtP ? pDepth : qDepth, bDepth = startAtP ? qDepth : pDepth;
    const int n = steep ? b.y - a.y : b.x - a.x;
    std::vector<WalkedPixel> pixels;
    int32_t depth = aDepth * 256, minor = (steep ? a.x : a.y) * 256;
    const int32_t depthInc = ((bDepth - aDepth) * 256) / n;
    const int32_t minorInc = adx == ady ? (b.y > a.y ? 256 : -256)  // the exact diagonal
                                        : ((steep ? b.x - a.x : b.y - a.y) * 256) / n;
    for (int i = 0; i < n; ++i, depth += depthInc, minor += minorInc) {
        if (steep) pixels.push_back({minor >> 8, a.y + i, depth});
        else pixels.push_back({a.x + i, minor >> 8, depth});
    }
    return pixels;
}

// Random lines, long and short, in every direction and up to the frame's
// edges, each on a clear frame, against the rules case by case.
TEST(FLAVOURED(GouraudLine), WalksRandomLinesByTheRules) {
    clearSurfaces();
    std::mt19937 rng(2024);
    const auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int k = 0; k < 2000; ++k) {
        const Pixel p{uniform(-2, 1201), uniform(-2, 676)};
        const int reach = k % 3 == 0 ? 1300 : 12;
        const Pixel q = k % 7 == 0 ? Pixel{p.x + uniform(-9, 9), p.y + (k % 2 ? 1 : -1) * uniform(0, 9)}
                                   : Pixel{p.x + uniform(-reach, reach), p.y + uniform(-reach, reach)};
        const int pDepth = uniform(-4000, 4000), qDepth = uniform(-4000, 4000);
        const std::vector<WalkedPixel> expected = walkByTheRules(p, pDepth, q, qDepth);
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y << ")");
        drawGouraudLine(wholeFrameTarget(), endpoint(p.x, p.y, pDepth), endpoint(q.x, q.y, qDepth));
        for (const WalkedPixel& w : expected) {
            uint32_t& depth = engine.surfaces.depth[w.y * FrameWidth + w.x];
            ASSERT_EQ(int32_t(depth), w.depth) << "at (" << w.x << ", " << w.y << ")";
            depth = DepthClearInt;
        }
        ASSERT_EQ(drawnCount(), 0) << "pixels beyond the rules' line";
    }
}

TEST(FLAVOURED(GouraudLine), CoincidingEndpointsDrawNothing) {
    clearSurfaces();
    drawGouraudLine(wholeFrameTarget(), endpoint(40, 30, 5, 255, 255, 255), endpoint(40, 30, 5, 255, 255, 255));
    EXPECT_EQ(drawnCount(), 0);
}

// Red 0 to 255 over 255 pixels grows one unit a pixel and ends at 254; blue
// falls the other way and green stays, so a mixed-up channel shows.
TEST(FLAVOURED(GouraudLine), InterpolatesEachChannelWithAlphaZero) {
    clearSurfaces();
    drawGouraudLine(wholeFrameTarget(), endpoint(255, 3, 0, 255, 7, 0), endpoint(0, 3, 0, 0, 7, 255));
    ASSERT_EQ(drawnCount(), 255);
    for (int i = 0; i < 255; ++i) {
        const uint32_t expected = uint32_t(i) << 16 | 7u << 8 | uint32_t(255 - i);
        ASSERT_EQ(engine.surfaces.frame[3 * FrameWidth + i], expected) << "pixel " << i;
    }
    EXPECT_EQ(engine.surfaces.frame[3 * FrameWidth + 255], 0u);  // the far end is not drawn
}

// Negative depths come out as negative 24.8 values and so pass the test.
TEST(FLAVOURED(GouraudLine), DepthIsStrictlyTestedFirstDrawnWinsTies) {
    clearSurfaces();
    const auto line = [](int depth, int red) {
        drawGouraudLine(wholeFrameTarget(), endpoint(100, 50, depth, red), endpoint(110, 50, depth, red));
    };
    const auto redAt = [](int x) { return (engine.surfaces.frame[50 * FrameWidth + x] >> 16) & 0xFF; };
    line(-300, 10);
    line(-300, 20);  // same depth: the first line stays
    EXPECT_EQ(redAt(105), 10u);
    line(-299, 30);  // farther: hidden
    EXPECT_EQ(redAt(105), 10u);
    line(-301, 40);  // nearer: drawn
    EXPECT_EQ(redAt(105), 40u);
    EXPECT_EQ(int32_t(engine.surfaces.depth[50 * FrameWidth + 105]), -301 * 256);
}

// An endpoint outside the frame drops the whole line, however much of it
// would be visible; the last column and row are inside.
TEST(FLAVOURED(GouraudLine), LineWithAnEndpointOutsideTheFrameIsDropped) {
    const Pixel inside{600, 300};
    const Pixel outside[] = {{1200, 300}, {600, 675}, {-1, 300}, {600, -1}, {1200, 675}, {-32768, 300}};
    for (const Pixel o : outside) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "outside (" << o.x << ", " << o.y << ")" << (reversed ? " first" : ""));
            clearSurfaces();
            const GouraudLineEndpoint a = endpoint(inside.x, inside.y, 0, 255);
            const GouraudLineEndpoint b = endpoint(o.x, o.y, 0, 255);
            if (reversed) drawGouraudLine(wholeFrameTarget(), b, a);
            else drawGouraudLine(wholeFrameTarget(), a, b);
            EXPECT_EQ(drawnCount(), 0);
        }
    }
    clearSurfaces();
    drawGouraudLine(wholeFrameTarget(), endpoint(1199, 674, 0, 255), endpoint(1199, 0, 0, 255));
    EXPECT_EQ(drawnCount(), 674);
    drawGouraudLine(wholeFrameTarget(), endpoint(0, 674, 0, 255), endpoint(1199, 674, 0, 255));
    EXPECT_EQ(drawnCount(), 674 + 1199);
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
