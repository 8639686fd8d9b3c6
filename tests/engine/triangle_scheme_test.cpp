// The scan conversion shared by the triangle routines, on triangles small
// enough to check every pixel, and on faces cut by the frame's edges in
// every filling mode.
#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/engine_state.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_triangle.h"
#include "raster/triangle_scheme.h"
#include "support/height_slopes_of.h"
#include "support/surface_fixture.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

constexpr uint32_t Colour = 0xFF336699u;

struct Point {
    int x, y;
};

PackedXY at(Point p, Point offset = {0, 0}) {
    return packXY(int16_t(p.x + offset.x), int16_t(p.y + offset.y));
}

void flat(Point a, Point b, Point c, Point o = {100, 100}, int16_t z = 100,
          uint32_t colour = Colour) {
    drawFlatTriangle(wholeFrameTarget(), at(a, o), at(b, o), at(c, o), z, z, z, colour);
}

// A map whose texel tells where it was read: 0xFF000000 | row << 9 | column.
const uint32_t* indexMap() {
    static std::vector<uint32_t> map = [] {
        std::vector<uint32_t> m(MapTexels);
        for (uint32_t i = 0; i < MapTexels; ++i) m[i] = 0xFF000000u | i;
        return m;
    }();
    return map.data();
}

using FLAVOURED(Scheme) = SurfaceTest;

TEST(FLAVOURED(SchemeSort), MatchesTheRestartingBubbleSortWithTiesInInputOrder) {
    // Every assignment of rows from {-1, 0, 1} to three vertices, ties
    // included; x tells the vertices apart.
    struct V {
        int16_t x, y;
    };
    const int16_t rows[] = {-1, 0, 1};
    for (int16_t r0 : rows)
        for (int16_t r1 : rows)
            for (int16_t r2 : rows) {
                V want[3] = {{0, r0}, {1, r1}, {2, r2}};
                for (;;) {
                    if (want[0].y > want[1].y) std::swap(want[0], want[1]);
                    if (want[1].y > want[2].y) {
                        std::swap(want[1], want[2]);
                        continue;
                    }
                    break;
                }
                const V v0{0, r0}, v1{1, r1}, v2{2, r2};
                const RowOrder<V> got = sortByRow(v0, v1, v2);
                EXPECT_EQ((std::array<int, 3>{got.top->x, got.middle->x, got.bottom->x}),
                          (std::array<int, 3>{want[0].x, want[1].x, want[2].x}))
                    << r0 << " " << r1 << " " << r2;
            }
}

TEST_F(FLAVOURED(Scheme), TinyTrianglesPixelByPixel) {
    struct Case {
        const char* what;
        Point a, b, c;
        const char* want;  // the 6 x 6 window at the offset
    };
    const Case cases[] = {
        {"flat top: lower half alone", {0, 0}, {4, 0}, {0, 4},
         "####..\n###...\n##....\n#.....\n......\n......\n"},
        {"flat bottom: upper half alone", {2, 0}, {0, 4}, {4, 4},
         "......\n.#....\n.##...\n###...\n......\n......\n"},
        {"middle vertex right: both halves, set B reloaded", {0, 0}, {4, 2}, {1, 4},
         "......\n##....\n####..\n##....\n......\n......\n"},
        {"all on one row", {0, 2}, {5, 2}, {3, 2}, "......\n......\n......\n......\n......\n......\n"},
        {"all on one column", {2, 0}, {2, 5}, {2, 3}, "......\n......\n......\n......\n......\n......\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSurfaces(DepthClearInt);
        flat(c.a, c.b, c.c);
        EXPECT_EQ(picture(100, 100, 6, 6), c.want);
        EXPECT_EQ(drawnPixels(), int(std::count(c.want, c.want + 42, '#')));
    }
}

TEST_F(FLAVOURED(Scheme), TrianglesSharingAnEdgeDrawItOnce) {
    // A square cut along its diagonal, and a slanted quadrilateral likewise.
    const std::array<Point, 4> quads[] = {
        {Point{0, 0}, Point{6, 0}, Point{6, 6}, Point{0, 6}},
        {Point{0, 0}, Point{9, 3}, Point{7, 13}, Point{-2, 8}},
    };
    for (const auto& q : quads) {
        std::vector<uint32_t> first;
        clearSurfaces(DepthClearInt);
        flat(q[0], q[1], q[3]);
        first.assign(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
        clearSurfaces(DepthClearInt);
        flat(q[1], q[2], q[3]);
        int both = 0, either = 0;
        for (int i = 0; i < FramePixels; ++i) {
            both += first[i] && engine.surfaces.frame[i];
            either += first[i] || engine.surfaces.frame[i];
        }
        EXPECT_EQ(both, 0);
        if (q[2].x == 6) {
            EXPECT_EQ(either, 36);  // the square is covered exactly
        }
    }
}

TEST_F(FLAVOURED(Scheme), VertexOrderDoesNotMatter) {
    const GouraudCorner shapes[][3] = {
        {{0, 10, 20, 30, 100}, {0, 200, 40, 0, 140}, {0, 90, 250, 120, 80}},  // general
        {{0, 10, 20, 30, 100}, {0, 200, 40, 0, 140}, {0, 90, 250, 120, 80}},  // flat top
    };
    const Point positions[][3] = {{{3, 1}, {29, 14}, {11, 37}}, {{2, 5}, {31, 5}, {17, 30}}};
    for (int s = 0; s < 2; ++s) {
        GouraudCorner v[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = shapes[s][k];
            v[k].packed = at(positions[s][k], {50, 50});
        }
        std::vector<uint32_t> frame, depths;
        int order[3] = {0, 1, 2};
        do {
            clearSurfaces(DepthClearInt);
            drawGouraudTriangle(wholeFrameTarget(), v[order[0]], v[order[1]], v[order[2]]);
            if (frame.empty()) {
                frame.assign(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
                depths.assign(engine.surfaces.depth.begin(), engine.surfaces.depth.end());
                EXPECT_GT(drawnPixels(), 300);
                continue;
            }
            EXPECT_TRUE(std::equal(frame.begin(), frame.end(), engine.surfaces.frame.begin()))
                << "order " << order[0] << order[1] << order[2];
            EXPECT_TRUE(std::equal(depths.begin(), depths.end(), engine.surfaces.depth.begin()));
        } while (std::next_permutation(order, order + 3));
    }
}

// One triangle in every filling mode, drawn with its corners moved by an
// offset; the attributes make each pixel's value show where the routine
// sampled it, and depth differs from corner to corner.
struct ModeDrawing {
    const char* mode;
    uint32_t depthClear;
    std::function<void(Point)> draw;
    // Whether a span cut on the left, or one cut short on the right, keeps
    // the values of its uncut pixels. Gouraud channels advance past the cut
    // columns in whole units, and AVX float depths of a span's last pixels
    // depend on where it ends, by the rules of those modes.
    bool sameUnderLeftCut = true, sameUnderRightCut = true;
};

std::vector<ModeDrawing> everyFillingMode() {
    static const Point p[3] = {{0, 0}, {57, 21}, {13, 49}};
    static const std::vector<uint8_t> heights = [] {
        std::vector<uint8_t> h(MapTexels);
        for (uint32_t i = 0; i < MapTexels; ++i) h[i] = uint8_t((i * 2654435761u) >> 24);
        return h;
    }();
    const uint32_t* map = indexMap();
    static const std::vector<uint32_t> slopeTable = test::slopesOf(heights);
    const uint32_t* height = slopeTable.data();
    auto mapCorner = [](Point q, Point o, int16_t z, int16_t u, int16_t v, int16_t ex, int16_t ey) {
        return MapCorner{at(q, o), z, u, v, ex, ey};
    };
    return {
        {"flat", DepthClearInt,
         [](Point o) { drawFlatTriangle(wholeFrameTarget(), at(p[0], o), at(p[1], o), at(p[2], o), 900, 1100, 700, Colour); }},
        {"gouraud", DepthClearInt,
         [](Point o) {
             drawGouraudTriangle(wholeFrameTarget(), {at(p[0], o), 10, 200, 90, 900}, {at(p[1], o), 250, 40, 0, 1100},
                                 {at(p[2], o), 0, 120, 255, 700});
         },
         false},
        {"texture", DepthClearInt,
         [map](Point o) {
             drawTexturedTriangle(wholeFrameTarget(), {at(p[0], o), {10, 400}, 900}, {at(p[1], o), {300, 20}, 1100},
                                  {at(p[2], o), {511, 511}, 700}, map);
         }},
        {"float depth", DepthClearFloatBits,
         [](Point o) {
             drawFlatTriangleFloatDepth(wholeFrameTarget(), at(p[0], o), at(p[1], o), at(p[2], o), 900.5f, 1100.25f, 700.75f, Colour);
         },
         false, false},
        {"bump", DepthClearInt,
         [=](Point o) {
             drawBumpTriangle(wholeFrameTarget(), mapCorner(p[0], o, 900, 130, 200, 20, 480), mapCorner(p[1], o, 1100, 380, 310, 250, 30),
                              mapCorner(p[2], o, 700, 200, 250, 500, 260), map, height);
         }},
        {"gouraud texture", DepthClearInt,
         [map](Point o) {
             drawGouraudTextureTriangle(wholeFrameTarget(), {at(p[0], o), 900, 10, 200, 90, 130, 200},
                                        {at(p[1], o), 1100, 250, 40, 0, 380, 310},
                                        {at(p[2], o), 700, 0, 120, 255, 200, 250}, map);
         }},
        {"double texture", DepthClearInt,
         [=](Point o) {
             drawDoubleTextureTriangle(wholeFrameTarget(), mapCorner(p[0], o, 900, 130, 200, 20, 480),
                                       mapCorner(p[1], o, 1100, 380, 310, 250, 30),
                                       mapCorner(p[2], o, 700, 200, 250, 500, 260), map, map);
         }},
        {"bump texture", DepthClearInt,
         [=](Point o) {
             drawBumpTextureTriangle(wholeFrameTarget(), mapCorner(p[0], o, 900, 130, 200, 20, 480),
                                     mapCorner(p[1], o, 1100, 380, 310, 250, 30),
                                     mapCorner(p[2], o, 700, 200, 250, 500, 260), map, height, map);
         }},
    };
}

// Draws the triangle at `ref` (wholly inside the frame) and at `ref + shift`,
// where the frame's edges may cut it; every pixel of the shifted drawing must
// be the reference's pixel at the same place of the triangle, colour and
// depth alike, and nothing else may be drawn.
void expectCutLikeShifted(const ModeDrawing& m, Point ref, Point shift) {
    SurfaceTest::clearSurfaces(m.depthClear);
    m.draw(ref);
    const std::vector<uint32_t> frame(engine.surfaces.frame.begin(), engine.surfaces.frame.end());
    const std::vector<uint32_t> depths(engine.surfaces.depth.begin(), engine.surfaces.depth.end());
    SurfaceTest::clearSurfaces(m.depthClear);
    m.draw({ref.x + shift.x, ref.y + shift.y});
    int mismatches = 0, drawn = 0;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const int rx = x - shift.x, ry = y - shift.y;
            const bool inside = rx >= 0 && rx < FrameWidth && ry >= 0 && ry < FrameHeight;
            const int i = y * FrameWidth + x, r = ry * FrameWidth + rx;
            const uint32_t wantPixel = inside ? frame[r] : 0;
            const uint32_t wantDepth = inside ? depths[r] : m.depthClear;
            mismatches += engine.surfaces.frame[i] != wantPixel || engine.surfaces.depth[i] != wantDepth;
            drawn += engine.surfaces.depth[i] != m.depthClear;
        }
    EXPECT_EQ(mismatches, 0) << m.mode << ", shifted by " << shift.x << ", " << shift.y;
    EXPECT_GT(drawn, 100) << m.mode;
}

TEST_F(FLAVOURED(Scheme), ClippedTrianglesMatchTheirUnclippedParts) {
    struct Cut {
        const char* what;
        Point ref, shift;
        bool left, right;  // whether spans are cut on that side
    };
    const Cut cuts[] = {
        {"left edge", {40, 40}, {-30, 0}, true, false},
        {"top edge", {40, 40}, {0, -35}, false, false},
        {"top-left corner", {40, 40}, {-45, -20}, true, false},
        {"right edge: no spill into the next row", {1100, 600}, {70, 0}, false, true},
        {"bottom edge", {1100, 600}, {0, 50}, false, false},
        {"bottom-right corner", {1100, 600}, {80, 60}, false, true},
        // Corners on the first and last columns and rows that need no
        // clipping, and one past the last ones: both sides of the routines'
        // test for a face inside the frame.
        {"reaches column 1200 and row 674", {1100, 600}, {43, 25}, false, false},
        {"reaches column 1201", {1100, 600}, {44, 0}, false, true},
        {"reaches row 675", {1100, 600}, {0, 26}, false, false},
        {"reaches column 0", {2, 40}, {-2, 0}, false, false},
        {"reaches row 0", {40, 1}, {0, -1}, false, false},
    };
    for (const ModeDrawing& m : everyFillingMode())
        for (const Cut& c : cuts) {
            if ((c.left && !m.sameUnderLeftCut) || (c.right && !m.sameUnderRightCut)) continue;
            SCOPED_TRACE(c.what);
            expectCutLikeShifted(m, c.ref, c.shift);
        }
}

TEST_F(FLAVOURED(Scheme), EqualDepthKeepsTheFirstFaceNearerReplacesIt) {
    flat({0, 0}, {20, 3}, {5, 17}, {100, 100}, 300, 0xFF000001u);
    flat({0, 0}, {20, 3}, {5, 17}, {100, 100}, 300, 0xFF000002u);
    const int drawn = drawnPixels();
    for (int i = 0; i < FramePixels; ++i)
        if (engine.surfaces.frame[i]) {
            ASSERT_EQ(engine.surfaces.frame[i], 0xFF000001u);
        }
    flat({0, 0}, {20, 3}, {5, 17}, {100, 100}, 299, 0xFF000003u);
    for (int i = 0; i < FramePixels; ++i)
        if (engine.surfaces.frame[i]) {
            ASSERT_EQ(engine.surfaces.frame[i], 0xFF000003u);
        }
    EXPECT_EQ(drawnPixels(), drawn);
}

TEST_F(FLAVOURED(Scheme), PositionsAnywhereInTheSixteenBitRangeStayInsideTheSurfaces) {
    // Differences of such positions wrap in 16 bits; whatever the routines
    // then draw, they must draw it inside the frame (the sanitizer build
    // checks every write). Half the corners sit near the ends of the range.
    uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    auto coordinate = [&]() -> int16_t {
        const uint32_t r = next();
        if (r & 1) return int16_t(r >> 16);
        return int16_t((r & 2 ? 32767 : -32768) + (r & 2 ? -1 : 1) * int((r >> 8) & 63));
    };
    auto corner = [&] { return packXY(coordinate(), coordinate()); };
    auto depth = [&] { return int16_t(next() >> 16); };
    auto byte = [&] { return int16_t(next() >> 24); };
    auto tex = [&] { return TexCoord{int16_t((next() >> 8) & 511), int16_t((next() >> 8) & 511)}; };
    for (int k = 0; k < 150; ++k) {
        drawFlatTriangle(wholeFrameTarget(), corner(), corner(), corner(), depth(), depth(), depth(), Colour);
        drawGouraudTriangle(wholeFrameTarget(), {corner(), byte(), byte(), byte(), depth()},
                            {corner(), byte(), byte(), byte(), depth()},
                            {corner(), byte(), byte(), byte(), depth()});
        drawTexturedTriangle(wholeFrameTarget(), {corner(), tex(), depth()}, {corner(), tex(), depth()},
                             {corner(), tex(), depth()}, indexMap());
        drawFlatTriangleFloatDepth(wholeFrameTarget(), corner(), corner(), corner(), float(depth()) * 1e3f,
                                   float(depth()), float(depth()) * 1e-3f, Colour);
        if (k % 16 == 0) clearSurfaces(DepthClearInt);
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
