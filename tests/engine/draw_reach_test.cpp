// Each routine's declared reach: faces drawn one at a time into cleared
// surfaces may change pixels and depths only inside the box of their corners
// widened by that reach, and every side of the reach is met by some face (so
// a reach one too small on any side fails). The faces are built to stray:
// mode 8's worst edges, found by sweeping every slope of a height, drawn at
// several heights and in every corner order with their corners on 16-column
// boundaries; long nearly vertical slivers; and thousands of random faces.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "multilayer/map_steps.h"
#include "pipeline/draw_dots.h"
#include "pipeline/surfaces.h"
#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_line.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_line.h"
#include "raster/textured_triangle.h"
#include "support/flavoured_test.h"
#include "support/height_slopes_of.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

constexpr uint32_t Untouched = 0xDEADBEEFu;

// A corner with every attribute any routine takes.
struct Corner {
    int x, y;
    int16_t depth, u, v, ex, ey, blue, green, red;
};

struct Maps {
    std::vector<uint32_t> light = std::vector<uint32_t>(MapTexels);
    std::vector<uint32_t> texture = std::vector<uint32_t>(MapTexels);
    std::vector<uint8_t> heights = std::vector<uint8_t>(MapTexels);
    Maps() {
        std::mt19937 gen(7);
        for (int i = 0; i < MapTexels; ++i) {
            light[i] = 0xFF000000u | (gen() & 0xFFFFFF) | 0x010101u;
            texture[i] = 0xFF000000u | (gen() & 0xFFFFFF) | 0x010101u;
            heights[i] = uint8_t(gen() & 0x0F);
        }
    }
};

PackedXY packed(const Corner& c) { return packXY(int16_t(c.x), int16_t(c.y)); }
PackedXY rowCol(const Corner& c) { return swapHalves(packed(c)); }
MapCorner mapCorner(const Corner& c) { return MapCorner{packed(c), c.depth, c.u, c.v, c.ex, c.ey}; }
ProjectedCorner projected(const Corner& c) {
    ProjectedCorner p{};
    p.x = int16_t(c.x);
    p.y = int16_t(c.y);
    p.packed = packed(c);
    p.depth = c.depth;
    return p;
}

using Draw = void (*)(const Maps&, const Corner&, const Corner&, const Corner&);

struct Routine {
    const char* name;
    DrawReach reach;
    int corners;  // 2: a line from the first to the second corner
    uint32_t depthClear;
    Draw draw;
};

const Routine Routines[] = {
    {"dots (0)", DotsReach, 3, DepthClearInt,
     [](const Maps&, const Corner& a, const Corner& b, const Corner& c) {
         drawDots(wholeFrameTarget(), ProjectedFace{projected(a), projected(b), projected(c), 0});
     }},
    {"flat (1)", FlatTriangleReach, 3, DepthClearInt,
     [](const Maps&, const Corner& a, const Corner& b, const Corner& c) {
         drawFlatTriangle(wholeFrameTarget(), packed(a), packed(b), packed(c), a.depth, b.depth, c.depth, 0xFF102030u);
     }},
    {"Gouraud (2)", GouraudTriangleReach, 3, DepthClearInt,
     [](const Maps&, const Corner& a, const Corner& b, const Corner& c) {
         auto g = [](const Corner& k) { return GouraudCorner(packed(k), k.blue, k.green, k.red, k.depth); };
         drawGouraudTriangle(wholeFrameTarget(), g(a), g(b), g(c));
     }},
    {"textured (3, 5)", TexturedTriangleReach, 3, DepthClearInt,
     [](const Maps& m, const Corner& a, const Corner& b, const Corner& c) {
         auto t = [](const Corner& k) { return TexturedCorner(packed(k), TexCoord{k.u, k.v}, k.depth); };
         drawTexturedTriangle(wholeFrameTarget(), t(a), t(b), t(c), m.texture.data());
     }},
    {"bump (4)", BumpTriangleReach, 3, DepthClearInt,
     [](const Maps& m, const Corner& a, const Corner& b, const Corner& c) {
         drawBumpTriangle(wholeFrameTarget(), mapCorner(a), mapCorner(b), mapCorner(c), m.light.data(), test::slopesOf(m.heights).data());
     }},
    {"Gouraud texture (6)", GouraudTextureTriangleReach, 3, DepthClearInt,
     [](const Maps& m, const Corner& a, const Corner& b, const Corner& c) {
         auto g = [](const Corner& k) {
             return GouraudTextureCorner{packed(k), k.depth, k.blue, k.green, k.red, k.u, k.v};
         };
         drawGouraudTextureTriangle(wholeFrameTarget(), g(a), g(b), g(c), m.texture.data());
     }},
    {"double texture (7)", DoubleTextureTriangleReach, 3, DepthClearInt,
     [](const Maps& m, const Corner& a, const Corner& b, const Corner& c) {
         drawDoubleTextureTriangle(wholeFrameTarget(), mapCorner(a), mapCorner(b), mapCorner(c), m.light.data(), m.texture.data());
     }},
    {"bump texture (8)", BumpTextureReach, 3, DepthClearInt,
     [](const Maps& m, const Corner& a, const Corner& b, const Corner& c) {
         drawBumpTextureTriangle(wholeFrameTarget(), mapCorner(a), mapCorner(b), mapCorner(c), m.light.data(), test::slopesOf(m.heights).data(),
                                 m.texture.data());
     }},
    {"Gouraud line (9)", GouraudLineReach, 2, DepthClearInt,
     [](const Maps&, const Corner& a, const Corner& b, const Corner&) {
         auto e = [](const Corner& k) {
             return GouraudLineEndpoint{rowCol(k), k.depth,
                                        uint32_t(k.red) << 16 | uint32_t(k.green) << 8 | uint32_t(k.blue)};
         };
         drawGouraudLine(wholeFrameTarget(), e(a), e(b));
     }},
    {"flat float depth (10)", FlatFloatDepthTriangleReach, 3, DepthClearFloatBits,
     [](const Maps&, const Corner& a, const Corner& b, const Corner& c) {
         drawFlatTriangleFloatDepth(wholeFrameTarget(), packed(a), packed(b), packed(c), float(a.depth) + 0.25f, float(b.depth),
                                    float(c.depth) + 0.5f, 0xFF405060u);
     }},
    {"textured line (11, 12)", TexturedLineReach, 2, DepthClearInt,
     [](const Maps& m, const Corner& a, const Corner& b, const Corner&) {
         auto e = [](const Corner& k) { return TexturedLineEndpoint{rowCol(k), k.depth, k.u, k.v}; };
         drawTexturedLine(wholeFrameTarget(), e(a), e(b), m.texture.data());
     }},
};

// The most each side was reached by, beyond the declared reach (so 0 when
// a face meets it, below 0 when none does).
struct Met {
    int left = INT_MIN, right = INT_MIN, up = INT_MIN, down = INT_MIN;
};

class Checker {
public:
    explicit Checker(const Routine& r) : r_(r) {
        for (int i = 0; i < FramePixels; ++i) engine.surfaces.frame[i] = Untouched, engine.surfaces.depth[i] = r.depthClear;
    }

    // Draws the face and checks the window around its box; fails the test
    // (once per routine, with the face) on a change outside the widened box.
    void face(const Maps& maps, const Corner& a, const Corner& b, const Corner& c) {
        const Corner* k[3] = {&a, &b, &c};
        int left = a.x, right = a.x, top = a.y, bottom = a.y;
        for (int i = 1; i < r_.corners; ++i) {
            left = std::min(left, k[i]->x), right = std::max(right, k[i]->x);
            top = std::min(top, k[i]->y), bottom = std::max(bottom, k[i]->y);
        }
        const int rows = bottom - top;
        const int reachLeft = left - r_.reach.leftAt(rows), reachRight = right + r_.reach.rightAt(rows);
        const int reachTop = top - r_.reach.up, reachBottom = bottom + r_.reach.down;
        r_.draw(maps, a, b, c);
        // The window around the box, and the ends of its rows and of the rows
        // beside them, where a pixel written past a row's end lands. Anything
        // changed beyond is found by a later window or by the final look at
        // the whole frame.
        constexpr int Margin = 6;
        const int x0 = std::max(0, reachLeft - Margin), x1 = std::min(FrameWidth - 1, reachRight + Margin);
        const int y0 = std::max(0, reachTop - Margin), y1 = std::min(FrameHeight - 1, reachBottom + Margin);
        auto look = [&](int x, int y) {
            const int i = y * FrameWidth + x;
            if (engine.surfaces.frame[i] == Untouched && engine.surfaces.depth[i] == r_.depthClear) return;
            engine.surfaces.frame[i] = Untouched, engine.surfaces.depth[i] = r_.depthClear;
            met_.left = std::max(met_.left, reachLeft - x);
            met_.right = std::max(met_.right, x - reachRight);
            met_.up = std::max(met_.up, reachTop - y);
            met_.down = std::max(met_.down, y - reachBottom);
            if (!failed_ && (x < reachLeft || x > reachRight || y < reachTop || y > reachBottom)) {
                failed_ = true;
                ADD_FAILURE() << r_.name << ": pixel (" << x << ", " << y << ") changed outside the box of (" << a.x
                              << ", " << a.y << ") (" << b.x << ", " << b.y << ") (" << c.x << ", " << c.y
                              << ") widened to columns " << reachLeft << " .. " << reachRight << ", rows "
                              << reachTop << " .. " << reachBottom;
            }
        };
        // Inside the widened box only the pixels near its sides tell how far
        // the face reached; the rest are cleared unlooked at.
        constexpr int Band = 2;
        for (int y = std::max(0, y0 - 1); y <= std::min(FrameHeight - 1, y1 + 1); ++y) {
            for (int x = 0; x < Margin; ++x) look(x, y), look(FrameWidth - 1 - x, y);
            if (y < y0 || y > y1 || x0 > x1) continue;
            if (y <= reachTop + Band || y >= reachBottom - Band) {
                for (int x = x0; x <= x1; ++x) look(x, y);
            } else {
                for (int x = x0; x <= std::min(x1, reachLeft + Band); ++x) look(x, y);
                for (int x = std::max(x0, reachRight - Band); x <= x1; ++x) look(x, y);
            }
            std::fill(&engine.surfaces.frame[y * FrameWidth + x0], &engine.surfaces.frame[y * FrameWidth + x1 + 1], Untouched);
            std::fill(&engine.surfaces.depth[y * FrameWidth + x0], &engine.surfaces.depth[y * FrameWidth + x1 + 1], r_.depthClear);
        }
    }

    void finish() {
        int changed = 0;
        for (int i = 0; i < FramePixels; ++i) changed += engine.surfaces.frame[i] != Untouched || engine.surfaces.depth[i] != r_.depthClear;
        EXPECT_EQ(changed, 0) << r_.name << ": pixels changed far outside every face's box";
    }
    const Met& met() const { return met_; }

private:
    const Routine& r_;
    Met met_;
    bool failed_ = false;
};

Corner at(int x, int y, int n) {
    return Corner{x,
                  y,
                  int16_t(200 + n % 700),
                  int16_t(130 + n % 250),
                  int16_t(190 + n % 130),
                  int16_t(n * 37 % 512),
                  int16_t(n * 91 % 512),
                  int16_t(n * 13 % 256),
                  int16_t(n * 29 % 256),
                  int16_t(n * 53 % 256)};
}

// Draws the face in all six corner orders.
void everyOrder(Checker& check, const Maps& maps, const Corner& a, const Corner& b, const Corner& c) {
    const Corner* k[3] = {&a, &b, &c};
    int order[3] = {0, 1, 2};
    do check.face(maps, *k[order[0]], *k[order[1]], *k[order[2]]);
    while (std::next_permutation(order, order + 3));
}

// The slopes of an edge dy rows tall whose mode-8 column, on its last row,
// strays furthest left of both its corners (dx < 0) and right of them
// (dx > 0), with |dx| up to `widest` (64 finds the worst at every height
// used here).
struct WorstSlopes {
    int left, right;
};
WorstSlopes worstScaledSlopes(int dy, int widest) {
    WorstSlopes w{-1, 1};
    int mostLeft = 1, mostRight = -1;
    for (int dx = -widest; dx <= widest; ++dx) {
        const int x = wrapMul(scaledEdgeStep(dx, dy), dy - 1) >> 8;
        if (dx < 0 && x - dx < mostLeft) mostLeft = x - dx, w.left = dx;
        if (dx > 0 && x - dx > mostRight) mostRight = x - dx, w.right = dx;
    }
    return w;
}

// Faces a routine is expected to stray with, if it can: slivers along the
// worst mode-8 edges at several heights, their lower corner (or, tall, their
// last drawn row) inside the frame, the box's left or right column on a
// 16-column boundary; thin faces along both diagonals and nearly vertical
// edges; lines in every direction.
void adversarialFaces(Checker& check, const Maps& maps) {
    int n = 0;
    for (const int dy : {300, 556, 674, 2000, 5000, 10000}) {
        const WorstSlopes w = worstScaledSlopes(dy, 64);
        const int top = FrameHeight - 1 - dy;  // the edge's last drawn row is row 673
        // Left stray: the long edge runs down to the left, the third corner
        // lies to the right of both, so the edge is the span's left end.
        for (const int low : {352, 16, 2, 1}) {
            const Corner a = at(low - w.left, top, ++n), b = at(low, top + dy, ++n);
            const Corner c = at(std::max(low - w.left, low) + 37, top + dy / 2, ++n);
            everyOrder(check, maps, a, b, c);
        }
        // Right stray: down to the right, the third corner to the left.
        for (const int high : {351, 1183, 1199}) {
            const Corner a = at(high - w.right, top, ++n), b = at(high, top + dy, ++n);
            const Corner c = at(std::min(high - w.right, high) - 37, top + dy / 2, ++n);
            everyOrder(check, maps, a, b, c);
        }
    }
    // Slivers and thin faces inside the frame, every order.
    const std::array<std::array<int, 6>, 8> thin = {{
        {320, 0, 308, 674, 340, 300},   // nearly vertical, 12 columns over the frame's height
        {336, 0, 335, 674, 337, 400},   // one column over the height
        {16, 5, 16, 600, 31, 300},      // vertical left edge on a boundary
        {1199, 0, 1199, 674, 1184, 10}, // vertical right edge at the last column
        {0, 0, 1199, 674, 1, 0},        // along the diagonal
        {0, 674, 1199, 0, 1199, 2},     // the other diagonal
        {100, 337, 1100, 338, 600, 336},  // nearly horizontal
        {640, 10, 656, 11, 647, 660},   // tall spike
    }};
    for (const auto& t : thin) {
        n += 3;
        everyOrder(check, maps, at(t[0], t[1], n - 2), at(t[2], t[3], n - 1), at(t[4], t[5], n));
    }
    // Corners at the limits of the walks that skip row rejection and
    // clipping (columns 0 to 1200, mode 8's 2 to 1199, rows 0 to 674) and
    // just past them: a pixel written past a row's end lands in the next
    // row, outside the box.
    const std::array<std::array<int, 6>, 9> limits = {{
        {1200, 0, 1200, 674, 1150, 337},  // right side on column 1200
        {1201, 0, 1201, 674, 1150, 337},  // past the inside walk
        {1195, 0, 1199, 674, 1150, 337},  // mode 8: leaning right onto column 1199
        {1196, 0, 1200, 674, 1150, 337},  // and onto column 1200
        {43, 0, 2, 674, 80, 337},         // mode 8: leaning left onto column 2
        {42, 0, 1, 674, 80, 337},         // and onto column 1
        {0, 0, 0, 674, 40, 674},          // left side on column 0, bottom on row 674
        {0, 0, 1200, 0, 600, 674},        // the whole width, down to row 674
        {40, 600, 1200, 674, 0, 674},     // flat bottom on the last row
    }};
    for (const auto& t : limits) {
        n += 3;
        everyOrder(check, maps, at(t[0], t[1], n - 2), at(t[2], t[3], n - 1), at(t[4], t[5], n));
    }
    // Lines (and faces) from the centre to points all round it.
    for (int k = 0; k < 64; ++k) {
        const int x = 600 + int(599 * ((k & 15) - 8) / 8.0), y = 337 + (k >> 4) * 110 - 170 + (k & 1) * 3;
        n += 6;
        check.face(maps, at(600, 337, n - 5), at(std::clamp(x, 0, 1199), std::clamp(y, 0, 674), n - 4),
                   at(603, 340 + k, n - 3));
        check.face(maps, at(std::clamp(x, 0, 1199), std::clamp(y, 0, 674), n - 2), at(600, 337, n - 1),
                   at(597, 334 - k, n));
    }
}

// Faces of all sizes, mostly small, some partly or wholly off the frame.
void randomFaces(Checker& check, const Maps& maps, int count) {
    std::mt19937 gen(20261224);
    int n = 0;
    for (int f = 0; f < count; ++f) {
        const int kind = int(gen() % 100);
        const int size = kind < 83 ? 48 : kind < 98 ? 160 : 2400;
        std::uniform_int_distribution<int> cx(-size / 2, FrameWidth + size / 2), cy(-size / 2, FrameHeight + size / 2);
        std::uniform_int_distribution<int> d(-size / 2, size / 2);
        const int x = cx(gen), y = cy(gen);
        // Some faces have a corner on a 16-column boundary.
        const int snap = kind % 8 == 1 ? -(x & 15) : 0;
        // Drawn in a fixed order, so every compiler makes the same faces.
        const int bx = x + d(gen), by = y + d(gen);
        const int cx2 = x + d(gen), cy2 = y + d(gen);
        n += 3;
        check.face(maps, at(x + snap, y, n - 2), at(bx, by, n - 1), at(cx2, cy2, n));
    }
}

using FLAVOURED(DrawReach) = ::testing::Test;

TEST(FLAVOURED(DrawReach), EveryRoutineDrawsInsideItsCornersWidenedByItsReachAndMeetsIt) {
    static const Maps maps;
    for (const Routine& r : Routines) {
        SCOPED_TRACE(r.name);
        Checker check(r);
        adversarialFaces(check, maps);
        randomFaces(check, maps, 2000);
        check.finish();
        const Met& m = check.met();
        EXPECT_EQ(m.left, 0) << "left";
        EXPECT_EQ(m.right, 0) << "right";
        EXPECT_EQ(m.up, 0) << "up";
        EXPECT_EQ(m.down, 0) << "down";
    }
}

// The mode-8 reach over edges of any height a frame can trust (corners within
// 16383 of 0): every slope of each height sampled stays within it, and the
// heights where the rounding drifts furthest meet it.
TEST(FLAVOURED(DrawReach), ModeEightEdgesOfAnyHeightDriftWithinTheReach) {
    for (const int dy : {1, 2, 255, 511, 512, 513, 674, 1000, 1534, 2000, 5000, 10000, 16383, 32766}) {
        int mostLeft = 0, mostRight = 0;
        for (int dx = -32766; dx <= 32766; ++dx) {
            const int32_t t = scaledEdgeStep(dx, dy);
            // Every row of the edge; the column is the floor of the 24.8 sum.
            for (const int k : {dy - 1, dy / 2, dy / 3}) {
                const int x = wrapMul(t, k) >> 8;
                mostLeft = std::min(mostLeft, x - std::min(0, dx));
                mostRight = std::max(mostRight, x - std::max(0, dx));
            }
        }
        // Pixels: the edge's own column on the left, one short of it on the right.
        EXPECT_LE(-mostLeft, BumpTextureReach.leftAt(dy)) << dy;
        EXPECT_LE(mostRight - 1, BumpTextureReach.rightAt(dy)) << dy;
        if (dy == 674 || dy == 2000 || dy == 5000 || dy == 10000) {
            EXPECT_EQ(-mostLeft, BumpTextureReach.leftAt(dy)) << dy;
            EXPECT_EQ(mostRight - 1, BumpTextureReach.rightAt(dy)) << dy;
        }
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
