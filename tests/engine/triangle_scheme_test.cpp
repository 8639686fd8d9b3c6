// The scan conversion shared by the triangle routines, on triangles small
// enough to check every pixel.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_triangle.h"
#include "raster/triangle_scheme.h"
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
    drawFlatTriangle(at(a, o), at(b, o), at(c, o), z, z, z, colour);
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

struct TexturedTriangle {
    Point p[3];
    TexCoord t[3];
    int16_t z[3];
    void draw(Point o) const {
        drawTexturedTriangle(TexturedCorner{at(p[0], o), t[0], z[0]},
                             TexturedCorner{at(p[1], o), t[1], z[1]},
                             TexturedCorner{at(p[2], o), t[2], z[2]}, indexMap());
    }
};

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
        first.assign(FrameBuffer, FrameBuffer + FramePixels);
        clearSurfaces(DepthClearInt);
        flat(q[1], q[2], q[3]);
        int both = 0, either = 0;
        for (int i = 0; i < FramePixels; ++i) {
            both += first[i] && FrameBuffer[i];
            either += first[i] || FrameBuffer[i];
        }
        EXPECT_EQ(both, 0);
        if (q[2].x == 6) EXPECT_EQ(either, 36);  // the square is covered exactly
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
            drawGouraudTriangle(v[order[0]], v[order[1]], v[order[2]]);
            if (frame.empty()) {
                frame.assign(FrameBuffer, FrameBuffer + FramePixels);
                depths.assign(DepthBuffer, DepthBuffer + FramePixels);
                EXPECT_GT(drawnPixels(), 300);
                continue;
            }
            EXPECT_TRUE(std::equal(frame.begin(), frame.end(), FrameBuffer))
                << "order " << order[0] << order[1] << order[2];
            EXPECT_TRUE(std::equal(depths.begin(), depths.end(), DepthBuffer));
        } while (std::next_permutation(order, order + 3));
    }
}

// Draws t at `ref` (wholly inside the frame) and at `ref + shift`, where the
// frame's edges cut it; every pixel of the cut drawing must be the reference's
// pixel at the same place of the triangle, texture coordinate and depth alike,
// and nothing else may be drawn.
void expectCutLikeShifted(const TexturedTriangle& t, Point ref, Point shift) {
    SurfaceTest::clearSurfaces(DepthClearInt);
    t.draw(ref);
    const std::vector<uint32_t> frame(FrameBuffer, FrameBuffer + FramePixels);
    const std::vector<uint32_t> depths(DepthBuffer, DepthBuffer + FramePixels);
    SurfaceTest::clearSurfaces(DepthClearInt);
    t.draw({ref.x + shift.x, ref.y + shift.y});
    int mismatches = 0, drawn = 0;
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            const int rx = x - shift.x, ry = y - shift.y;
            const bool inside = rx >= 0 && rx < FrameWidth && ry >= 0 && ry < FrameHeight;
            const int i = y * FrameWidth + x, r = ry * FrameWidth + rx;
            const uint32_t wantPixel = inside ? frame[r] : 0;
            const uint32_t wantDepth = inside ? depths[r] : DepthClearInt;
            mismatches += FrameBuffer[i] != wantPixel || DepthBuffer[i] != wantDepth;
            drawn += FrameBuffer[i] != 0;
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(drawn, 100);
}

TEST_F(FLAVOURED(Scheme), ClippedTrianglesMatchTheirUnclippedParts) {
    const TexturedTriangle t{{{0, 0}, {57, 21}, {13, 49}},
                             {{10, 400}, {300, 20}, {511, 511}},
                             {900, 1100, 700}};
    expectCutLikeShifted(t, {40, 40}, {-30, 0});    // left edge
    expectCutLikeShifted(t, {40, 40}, {0, -35});    // top edge
    expectCutLikeShifted(t, {40, 40}, {-45, -20});  // top-left corner
    expectCutLikeShifted(t, {1100, 600}, {70, 0});  // right edge: no spill into the next row
    expectCutLikeShifted(t, {1100, 600}, {0, 50});  // bottom edge
    expectCutLikeShifted(t, {1100, 600}, {80, 60}); // bottom-right corner
    // Corners on the last column and row that need no clipping, and one
    // past them: both sides of the routine's test for a face inside the frame.
    expectCutLikeShifted(t, {1100, 600}, {43, 25});  // reaches column 1200, row 674
    expectCutLikeShifted(t, {1100, 600}, {44, 0});   // column 1201
    expectCutLikeShifted(t, {1100, 600}, {0, 26});   // row 675
}

TEST_F(FLAVOURED(Scheme), EqualDepthKeepsTheFirstFaceNearerReplacesIt) {
    flat({0, 0}, {20, 3}, {5, 17}, {100, 100}, 300, 0xFF000001u);
    flat({0, 0}, {20, 3}, {5, 17}, {100, 100}, 300, 0xFF000002u);
    const int drawn = drawnPixels();
    for (int i = 0; i < FramePixels; ++i)
        if (FrameBuffer[i]) ASSERT_EQ(FrameBuffer[i], 0xFF000001u);
    flat({0, 0}, {20, 3}, {5, 17}, {100, 100}, 299, 0xFF000003u);
    for (int i = 0; i < FramePixels; ++i)
        if (FrameBuffer[i]) ASSERT_EQ(FrameBuffer[i], 0xFF000003u);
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
        drawFlatTriangle(corner(), corner(), corner(), depth(), depth(), depth(), Colour);
        drawGouraudTriangle({corner(), byte(), byte(), byte(), depth()},
                            {corner(), byte(), byte(), byte(), depth()},
                            {corner(), byte(), byte(), byte(), depth()});
        drawTexturedTriangle({corner(), tex(), depth()}, {corner(), tex(), depth()},
                             {corner(), tex(), depth()}, indexMap());
        drawFlatTriangleFloatDepth(corner(), corner(), corner(), float(depth()) * 1e3f,
                                   float(depth()), float(depth()) * 1e-3f, Colour);
        if (k % 16 == 0) clearSurfaces(DepthClearInt);
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
