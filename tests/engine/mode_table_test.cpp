// The mode table, one frame per mode of one scene through renderFrame: which
// routine draws the face (told apart by the pixels it leaves), the depth
// format it writes, the clear value the frame starts from, and the region the
// next frame clears (the box of the vertices widened by the routine's reach).
#include <string>

#include "support/mode_scene.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

// One face, corners a (600, 100), b (640, 100), c (600, 612), all at depth
// 1000, EX 100, EY 300, u 37, v 401, over the texels of AddressedTexels.
// Pixel a is the first pixel of every routine: the top row's span starts at
// column 600, and the line a-b starts at a. Pixel (601, 101) lies inside the
// face, off the line.
const SceneFace TallFace{{600, 100, 1000, 100, 300, 37, 401},
                         {640, 100, 1000, 100, 300, 37, 401},
                         {600, 612, 1000, 100, 300, 37, 401}};

// The box of the corners: columns 600 to 640, rows 100 to 612, 512 rows tall.
// Dots and lines reach no further than it; the triangles stop one short of
// its right column and bottom row; mode 8's edges may stray one column left
// and, for 512 rows, one more column both ways.
constexpr DrawnRegion BoxReach{100, 612, 600, 640};
constexpr DrawnRegion TriangleReach{100, 611, 600, 639};
constexpr DrawnRegion ScaledEdgeReach{100, 611, 598, 640};

// Depths of 1000: 1000 x 65536 (16.16), the float 1000.0, 1000 x 256 (24.8).
constexpr uint32_t Fixed16 = 0x03E80000u, Float = 0x447A0000u, Fixed8 = 0x0003E800u;
constexpr uint32_t ClearInt = 0x13880000u, ClearFloat = 0x45BB80CDu;

struct Row {
    int mode;
    uint32_t atA, inside;    // pixels at a and at (601, 101)
    uint32_t depthAtA, far;  // depths at a and at (10, 10), where nothing is drawn
    DrawnRegion reach;
};

// Texels (AddressedTexels): environment 0x40806010 at column EX, row EY and
// 0x10204080 at column EY, row EX; stripes 0x80FF40F0 at column u, row v;
// shading 0x11C86432 at column EX, row EY and 0x22306090 at column EY, row EX.
const Row Table[] = {
    // Dots: white at each corner, no depth.
    {0, 0xFFFFFFFFu, 0, ClearInt, ClearInt, BoxReach},
    // The face colour from row x, column y of the shading map, alpha 0xFF.
    {1, 0xFF306090u, 0xFF306090u, Fixed16, ClearInt, TriangleReach},
    // The corner colour from column EX, row EY, alpha 0xFF.
    {2, 0xFFC86432u, 0xFFC86432u, Fixed8, ClearInt, TriangleReach},
    // The environment map at column EX, row EY as stored.
    {3, 0x40806010u, 0x40806010u, Fixed8, ClearInt, TriangleReach},
    // Flat heights: the environment map at row EX, column EY.
    {4, 0x10204080u, 0x10204080u, Fixed8, ClearInt, TriangleReach},
    // The stripes at column u, row v as stored.
    {5, 0x80FF40F0u, 0x80FF40F0u, Fixed8, ClearInt, TriangleReach},
    // Stripe bytes times the corner colour: red 0xFF x 200 -> 199,
    // green 0x40 x 100 -> 25, blue 0xF0 x 50 -> 46, top byte 0.
    {6, 0x00C7192Eu, 0x00C7192Eu, Fixed8, ClearInt, TriangleReach},
    // 0x80FF40F0 x 0x40806010, byte by byte: 0x20, 0x7F, 0x18, 0x0F.
    {7, 0x207F180Fu, 0x207F180Fu, Fixed8, ClearInt, TriangleReach},
    // 0x10204080 x 0x80FF40F0, byte by byte: 0x08, 0x1F, 0x10, 0x78.
    {8, 0x081F1078u, 0x081F1078u, Fixed8, ClearInt, ScaledEdgeReach},
    // The line a-b in the corner colour, alpha 0.
    {9, 0x00C86432u, 0, Fixed8, ClearInt, BoxReach},
    // Mode 1's colour with float depths, on the float clear value.
    {10, 0xFF306090u, 0xFF306090u, Float, ClearFloat, TriangleReach},
    // The line a-b in the environment map at column EX, row EY.
    {11, 0x40806010u, 0, Fixed8, ClearInt, BoxReach},
    // The line a-b in the stripes at column u, row v.
    {12, 0x80FF40F0u, 0, Fixed8, ClearInt, BoxReach},
    // Any other value draws as mode 2.
    {13, 0xFFC86432u, 0xFFC86432u, Fixed8, ClearInt, TriangleReach},
    {255, 0xFFC86432u, 0xFFC86432u, Fixed8, ClearInt, TriangleReach},
};

using FLAVOURED(ModeTable) = ModeScene;

TEST_F(FLAVOURED(ModeTable), EachModeDrawsWithItsRoutineDepthFormatAndReach) {
    // In table order mode 10 comes between modes 9 and 11, so its clear and
    // the next find the other depth value in the buffer.
    for (const Row& r : Table) {
        const std::string mode = "mode " + std::to_string(r.mode);
        drawScene(r.mode, {&TallFace, 1}, AddressedTexels);
        EXPECT_EQ(pixel(600, 100), r.atA) << mode << std::hex << ": pixel at a 0x" << pixel(600, 100);
        EXPECT_EQ(pixel(601, 101), r.inside) << mode << std::hex << ": pixel inside 0x" << pixel(601, 101);
        EXPECT_EQ(depth(600, 100), r.depthAtA) << mode << std::hex << ": depth at a 0x" << depth(600, 100);
        EXPECT_EQ(depth(10, 10), r.far) << mode << std::hex << ": depth clear 0x" << depth(10, 10);
        const DrawnRegion& d = engine.clear.drawnRegion;
        EXPECT_EQ(d.top, r.reach.top) << mode;
        EXPECT_EQ(d.bottom, r.reach.bottom) << mode;
        EXPECT_EQ(d.left, r.reach.left) << mode;
        EXPECT_EQ(d.right, r.reach.right) << mode;
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
