// The edge stepping of the multi-layer modes on single triangles: the 255
// scale of the map coordinates, mode 8's narrowed lower edges, and the depth
// test of all four on equal, nearer and farther faces.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/engine_state.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "multilayer/map_steps.h"
#include "multilayer/modulate.h"
#include "pipeline/surfaces.h"
#include "support/flavoured_test.h"
#include "support/height_slopes_of.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

namespace {

constexpr uint32_t Untouched = 0xDEADBEEFu;

struct TriangleFixture : ::testing::Test {
    std::vector<uint32_t> light = std::vector<uint32_t>(MapTexels);
    std::vector<uint32_t> texture = std::vector<uint32_t>(MapTexels, 0xFFFFFFFFu);
    std::vector<uint8_t> heights = std::vector<uint8_t>(MapTexels, 0);
    void SetUp() override {
        // Every light texel names its place; alpha kept non-zero so no texel is black.
        for (int i = 0; i < MapTexels; ++i) light[i] = 0x80000000u | uint32_t(i);
        for (int i = 0; i < FramePixels; ++i) engine.surfaces.frame[i] = Untouched, engine.surfaces.depth[i] = DepthClearInt;
    }
    static uint32_t pixel(int x, int y) { return engine.surfaces.frame[y * FrameWidth + x]; }
    static MapCorner corner(int x, int y, int u, int v, int ex, int ey) {
        return MapCorner{packXY(int16_t(x), int16_t(y)), 10, int16_t(u), int16_t(v), int16_t(ex), int16_t(ey)};
    }
};

using FLAVOURED(MultilayerTriangle) = TriangleFixture;

}  // namespace

// A flat-topped triangle whose left edge runs straight down column 10 for 10
// rows while a map coordinate goes from 100 to 200: the step is 2550, so on
// the last drawn row the coordinate's integer part is 189 (a 256 scale would
// reach 190).
TEST_F(FLAVOURED(MultilayerTriangle), MapCoordinatesStepByThe255Scale) {
    const int y = 9, x = 10;
    // Mode 4 on a flat height map: the light texel at row EX, column EY.
    drawBumpTriangle(wholeFrameTarget(), corner(10, 0, 50, 50, 100, 300), corner(50, 0, 50, 50, 100, 300), corner(10, 10, 50, 50, 200, 300),
                     light.data(), test::slopesOf(heights).data());
    EXPECT_EQ(pixel(x, y), light[189 * MapSize + 300]) << "mode 4, ex";
    // Mode 8 likewise, through a white texel: each light byte times 255, >> 8.
    SetUp();
    drawBumpTextureTriangle(wholeFrameTarget(), corner(10, 0, 50, 50, 100, 300), corner(50, 0, 50, 50, 100, 300),
                            corner(10, 10, 50, 50, 200, 300), light.data(), test::slopesOf(heights).data(), texture.data());
    EXPECT_EQ(pixel(x, y), modulate(light[189 * MapSize + 300], 0xFFFFFFFFu)) << "mode 8, ex";
    // Mode 7: u goes from 100 to 200; only texture column 189 is white.
    SetUp();
    for (int i = 0; i < MapTexels; ++i) texture[i] = (i % MapSize) == 189 ? 0xFFFFFFFFu : 0u;
    drawDoubleTextureTriangle(wholeFrameTarget(), corner(10, 0, 100, 50, 5, 5), corner(50, 0, 100, 50, 5, 5), corner(10, 10, 200, 50, 5, 5),
                              std::vector<uint32_t>(MapTexels, 0xFFFFFFFFu).data(), texture.data());
    EXPECT_EQ(pixel(x, y), 0xFEFEFEFEu) << "mode 7, u";
    EXPECT_EQ(pixel(x, y - 1), 0u) << "mode 7, u on row 8 is 180.something";
}

// Left edge from column 100 to 200 over 10 rows: mode 8 steps x by 2550, so
// row 9 starts at column 189; the other modes step by 2560 and start at 190.
TEST_F(FLAVOURED(MultilayerTriangle), BumpTextureNarrowsTowardTheLowerVertex) {
    const MapCorner a = corner(100, 0, 50, 50, 100, 100), b = corner(300, 0, 50, 50, 100, 100),
                    c = corner(200, 10, 50, 50, 100, 100);
    struct Mode {
        const char* name;
        void (*draw)(const TriangleFixture&, MapCorner, MapCorner, MapCorner);
        int firstColumnOfRow9;
    };
    const Mode modes[] = {
        {"mode 8",
         [](const TriangleFixture& f, MapCorner p, MapCorner q, MapCorner r) {
             drawBumpTextureTriangle(wholeFrameTarget(), p, q, r, f.light.data(), test::slopesOf(f.heights).data(), f.texture.data());
         },
         189},
        {"mode 4",
         [](const TriangleFixture& f, MapCorner p, MapCorner q, MapCorner r) {
             drawBumpTriangle(wholeFrameTarget(), p, q, r, f.light.data(), test::slopesOf(f.heights).data());
         },
         190},
        {"mode 7",
         [](const TriangleFixture& f, MapCorner p, MapCorner q, MapCorner r) {
             drawDoubleTextureTriangle(wholeFrameTarget(), p, q, r, f.light.data(), f.texture.data());
         },
         190},
        {"mode 6",
         [](const TriangleFixture& f, MapCorner p, MapCorner q, MapCorner r) {
             auto g = [](MapCorner m) { return GouraudTextureCorner{m.xy, m.depth, 9, 9, 9, m.u, m.v}; };
             drawGouraudTextureTriangle(wholeFrameTarget(), g(p), g(q), g(r), f.texture.data());
         },
         190},
    };
    for (const Mode& m : modes) {
        SetUp();
        m.draw(*this, a, b, c);
        int first = -1;
        for (int x = 0; x < FrameWidth && first < 0; ++x)
            if (pixel(x, 9) != Untouched) first = x;
        EXPECT_EQ(first, m.firstColumnOfRow9) << m.name;
        for (int x = 0; x < FrameWidth; ++x) ASSERT_EQ(pixel(x, 10), Untouched) << m.name << ": bottom row drawn";
    }
}

// Rounded 255-scale x steps carry some edges past their far corner. Over
// every edge between two points of the frame, the stray stays within the
// bound mode 8 relies on to skip row clipping, and reaches it on both sides.
TEST(FLAVOURED(ScaledEdgeSteps), StrayPastTheCornersWithinTheirBound) {
    int mostLeft = 0, mostRight = 0;
    for (int32_t dy = 1; dy < FrameHeight; ++dy)
        for (int32_t dx = -FrameWidth; dx <= FrameWidth; ++dx) {
            // After the last drawn row, dy - 1 steps down; the column is the
            // floor of the 24.8 sum.
            const int32_t x = wrapMul(scaledEdgeStep(dx, dy), dy - 1) >> 8;
            mostLeft = std::min(mostLeft, x - std::min(0, dx));
            mostRight = std::max(mostRight, x - std::max(0, dx));
        }
    // The pixels of a span stop one short of its right end.
    EXPECT_EQ(-mostLeft, BumpTextureReach.leftAt(FrameHeight - 1));
    EXPECT_EQ(mostRight - 1, BumpTextureReach.rightAt(FrameHeight - 1));
}

// A face whose long edge strays two columns left of its lower corner (12
// columns over 556 rows), drawn with that corner in columns 2 and 1: once
// its stray ends on column 0, once it is cut there. Either drawing must be
// the same face drawn 20 columns further right, moved back.
TEST_F(FLAVOURED(MultilayerTriangle), BumpTextureFacesAtTheLeftEdgeKeepTheirStrayInside) {
    auto draw = [this](int lowest) {
        const int x0 = lowest + 12;
        drawBumpTextureTriangle(wholeFrameTarget(), corner(x0, 0, 130, 200, 20, 480), corner(x0 - 12, 556, 380, 310, 250, 30),
                                corner(x0 + 30, 300, 200, 250, 500, 260), light.data(), test::slopesOf(heights).data(),
                                texture.data());
    };
    for (const int lowest : {2, 1}) {
        SetUp();
        draw(lowest + 20);
        const std::vector<uint32_t> reference(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
        SetUp();
        draw(lowest);
        int mismatches = 0, strayed = 0;
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < FrameWidth; ++x) {
                const uint32_t want = x + 20 < FrameWidth ? reference[y * FrameWidth + x + 20] : Untouched;
                mismatches += pixel(x, y) != want;
                strayed += x + 20 < lowest + 20 && pixel(x, y) != Untouched;
            }
        EXPECT_EQ(mismatches, 0) << "lowest corner in column " << lowest;
        EXPECT_GT(strayed, 0) << "the edge strays left of its corners";
    }
}

// Modes 4, 6, 7 and 8 keep the first face where a second one has the same
// depth, take the second where it is nearer, and keep the first where it is
// farther, pixel by pixel. The face is drawn once, the depths it left are
// moved by one unit (24.8) in a pattern that mixes the three cases inside
// every group of four pixels (and leaves some rows all equal), and the same
// face is drawn again from other maps: a pixel must change exactly where its
// stored depth was raised. At four alignments to the groups, cut at the left
// and right edges of the frame and at its last row.
TEST_F(FLAVOURED(MultilayerTriangle), EqualDepthKeepsTheFirstFaceNearerReplacesIt) {
    // Two sets of maps, every texel's bytes at least 0x40 so no pixel is
    // black, the second set's unlike the first's.
    std::vector<uint32_t> maps[2] = {std::vector<uint32_t>(MapTexels), std::vector<uint32_t>(MapTexels)};
    for (uint32_t i = 0; i < MapTexels; ++i) {
        const uint32_t h = (i * 2654435761u) >> 8;
        maps[0][i] = 0xC0404040u | (h & 0x003F3F3Fu);
        maps[1][i] = 0x40C0C0C0u | ((h >> 3) & 0x003F3F3Fu);
    }
    // Heights in ridges of slope one, so that the bumps shift the light by a
    // texel or two and stay inside the light map.
    for (uint32_t i = 0; i < MapTexels; ++i) {
        const uint32_t ridge = (i % MapSize + i / MapSize) % 64;
        heights[i] = uint8_t(ridge < 32 ? ridge : 63 - ridge);
    }
    const std::vector<uint32_t> slopes = test::slopesOf(heights);
    struct Mode {
        const char* name;
        std::function<void(int dx, int dy, int set)> draw;
    };
    const auto at = [](int x, int y, int dx, int dy) { return packXY(int16_t(x + dx), int16_t(y + dy)); };
    const auto mc = [&](int x, int y, int dx, int dy, int16_t z, int16_t u, int16_t v, int16_t ex, int16_t ey) {
        return MapCorner{at(x, y, dx, dy), z, u, v, ex, ey};
    };
    const Mode modes[] = {
        {"mode 4", [&](int dx, int dy, int set) {
             drawBumpTriangle(wholeFrameTarget(), mc(0, 0, dx, dy, 900, 130, 200, 20, 480),
                              mc(97, 31, dx, dy, 1100, 380, 310, 250, 30), mc(23, 69, dx, dy, 700, 200, 250, 500, 260),
                              maps[set].data(), slopes.data());
         }},
        {"mode 6", [&](int dx, int dy, int set) {
             drawGouraudTextureTriangle(wholeFrameTarget(), {at(0, 0, dx, dy), 900, 200, 90, 250, 130, 200},
                                        {at(97, 31, dx, dy), 1100, 70, 255, 120, 380, 310},
                                        {at(23, 69, dx, dy), 700, 130, 180, 64, 200, 250}, maps[set].data());
         }},
        {"mode 7", [&](int dx, int dy, int set) {
             drawDoubleTextureTriangle(wholeFrameTarget(), mc(0, 0, dx, dy, 900, 130, 200, 20, 480),
                                       mc(97, 31, dx, dy, 1100, 380, 310, 250, 30),
                                       mc(23, 69, dx, dy, 700, 200, 250, 500, 260), maps[set].data(), maps[0].data());
         }},
        {"mode 8", [&](int dx, int dy, int set) {
             drawBumpTextureTriangle(wholeFrameTarget(), mc(0, 0, dx, dy, 900, 130, 200, 20, 480),
                                     mc(97, 31, dx, dy, 1100, 380, 310, 250, 30),
                                     mc(23, 69, dx, dy, 700, 200, 250, 500, 260), maps[set].data(), slopes.data(),
                                     maps[0].data());
         }},
    };
    struct Place {
        const char* what;
        int dx, dy;
    };
    const Place places[] = {{"column 100", 100, 50},       {"column 101", 101, 50},
                            {"column 102", 102, 50},       {"column 103", 103, 50},
                            {"cut at the left", -41, 200}, {"cut at the right", FrameWidth - 60, 300},
                            {"cut at the last row", 600, FrameHeight - 30}};
    // 0: equal, 1: stored depth raised (the second face is nearer), 2:
    // lowered (it is farther); every fourth row all equal.
    const auto nudge = [](int x, int y) { return y % 4 == 3 ? 0 : (x * 5 + y * 3) % 3; };
    const auto snapshot = [] {
        return std::make_pair(std::vector<uint32_t>(engine.surfaces.frame.begin(), engine.surfaces.frame.end()),
                              std::vector<uint32_t>(engine.surfaces.depth.begin(), engine.surfaces.depth.end()));
    };
    for (const Mode& m : modes)
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(m.name) + ", " + p.what);
            SetUp();
            m.draw(p.dx, p.dy, 0);
            const auto [first, depths] = snapshot();
            SetUp();
            m.draw(p.dx, p.dy, 1);
            const auto [second, secondDepths] = snapshot();
            ASSERT_EQ(depths, secondDepths) << "the same face, the same depths";
            int drawn = 0, told = 0;
            for (int i = 0; i < FramePixels; ++i)
                if (depths[i] != DepthClearInt) {
                    ++drawn;
                    told += first[i] != second[i];
                }
            ASSERT_GT(drawn, 1000);
            ASSERT_GT(told * 100, drawn * 99) << "the two sets of maps must tell the drawings apart";

            SetUp();
            m.draw(p.dx, p.dy, 0);
            for (int y = 0; y < FrameHeight; ++y)
                for (int x = 0; x < FrameWidth; ++x) {
                    uint32_t& d = engine.surfaces.depth[y * FrameWidth + x];
                    if (d != DepthClearInt) d += nudge(x, y) == 1 ? 1 : nudge(x, y) == 2 ? uint32_t(-1) : 0;
                }
            m.draw(p.dx, p.dy, 1);
            int wrong = 0, replaced = 0;
            for (int y = 0; y < FrameHeight; ++y)
                for (int x = 0; x < FrameWidth; ++x) {
                    const int i = y * FrameWidth + x;
                    uint32_t wantPixel = Untouched, wantDepth = DepthClearInt;
                    if (depths[i] != DepthClearInt) {
                        const int k = nudge(x, y);
                        wantPixel = k == 1 ? second[i] : first[i];
                        wantDepth = k == 2 ? depths[i] - 1 : depths[i];
                        replaced += k == 1;
                    }
                    if (engine.surfaces.frame[i] != wantPixel || engine.surfaces.depth[i] != wantDepth) {
                        if (++wrong <= 3)
                            ADD_FAILURE() << "pixel (" << x << ", " << y << "), depth moved by case " << nudge(x, y);
                    }
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(replaced, 200);
        }
}

// A face drawn twice at the same depths, the second time from other maps:
// every pixel keeps the first drawing (the depth test is strictly less), in
// each of the four modes, whatever the lanes of its groups.
TEST_F(FLAVOURED(MultilayerTriangle), EqualDepthKeepsTheFirstFace) {
    const std::vector<uint32_t> first(MapTexels, 0x11223344u), second(MapTexels, 0x55667788u);
    const std::vector<uint32_t> slopes = test::slopesOf(heights);
    const MapCorner a = corner(3, 3, 200, 250, 100, 300), b = corner(90, 12, 260, 250, 140, 310),
                    c = corner(17, 41, 230, 290, 120, 280);
    const GouraudTextureCorner ga{a.xy, 10, 200, 100, 50, 200, 250}, gb{b.xy, 10, 210, 110, 40, 260, 250},
                               gc{c.xy, 10, 190, 90, 60, 230, 290};
    struct Drawing {
        const char* name;
        std::function<void(const std::vector<uint32_t>&)> draw;
    };
    const Drawing drawings[] = {
        {"mode 4", [&](const std::vector<uint32_t>& m) { drawBumpTriangle(wholeFrameTarget(), a, b, c, m.data(), slopes.data()); }},
        {"mode 6", [&](const std::vector<uint32_t>& m) { drawGouraudTextureTriangle(wholeFrameTarget(), ga, gb, gc, m.data()); }},
        {"mode 7",
         [&](const std::vector<uint32_t>& m) { drawDoubleTextureTriangle(wholeFrameTarget(), a, b, c, m.data(), texture.data()); }},
        {"mode 8",
         [&](const std::vector<uint32_t>& m) {
             drawBumpTextureTriangle(wholeFrameTarget(), a, b, c, m.data(), slopes.data(), texture.data());
         }},
    };
    for (const Drawing& d : drawings) {
        SetUp();
        d.draw(first);
        const std::vector<uint32_t> once(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
        const std::vector<uint32_t> depths(engine.surfaces.depth.begin(), engine.surfaces.depth.end());
        d.draw(second);
        const long drawn = std::count_if(once.begin(), once.end(), [](uint32_t p) { return p != Untouched; });
        EXPECT_GT(drawn, 1000) << d.name;
        EXPECT_TRUE(std::equal(once.begin(), once.end(), engine.surfaces.frame.begin())) << d.name;
        EXPECT_TRUE(std::equal(depths.begin(), depths.end(), engine.surfaces.depth.begin())) << d.name;
    }
}
