// What modes 4, 6, 7 and 8 draw, whole frames through the face loop: the
// maps each face step hands its routine, the map each coordinate addresses,
// the bump shift and its neighbour wrap, the black outside the light map, the
// byte products and the 255 scale of the map-coordinate edge steps. Every
// expected pixel is worked out by hand in the comment beside it.
#include <span>
#include <string>
#include <vector>

#include "support/mode_scene.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

using enum SceneMap;

// Depth 1000 in 24.8.
constexpr uint32_t Depth1000 = 256000;

struct Probe {
    int x, y;
    uint32_t pixel, depth;
};

struct Case {
    const char* what;
    int mode;
    std::vector<SceneTexel> texels;
    std::vector<SceneFace> faces;
    std::vector<Probe> probes;
};

// The face most cases use: rows 100 to 109, columns 100 to 119 on its top row
// (groups of four in mode 7) and 100 to 101 on its last (one at a time).
SceneFace face(int ex, int ey, int u, int v, int depth = 1000) { return evenFace(100, 100, 20, 10, depth, ex, ey, u, v); }
std::vector<Probe> firstAndLast(uint32_t pixel, uint32_t depth = Depth1000) {
    return {{100, 100, pixel, depth}, {100, 109, pixel, depth}};
}

// The heights around column 10, row 20 of the light-shift example: left 120,
// right 100, above 90, below 130, and the byte itself, which is not read.
const std::vector<SceneTexel> ExampleSlope = {
    {Height, 9, 20, 120}, {Height, 11, 20, 100}, {Height, 10, 19, 90}, {Height, 10, 21, 130}, {Height, 10, 20, 255},
    // dh = 120 - 100 = 20, dv = 90 - 130 = -40: EX 300 + dv is row 260, EY 200 + dh column 220.
    {Environment, 220, 260, 0x12345678u},
    {Stripes, 10, 20, 0xFFFFFFFFu},
};

// A height step of 7 in one neighbour of the byte at (u, v), and the light at
// EX = EY = 100 shifted by it to (column, row). A wrap per axis would read
// the decoy (a step of 3), where one is given.
std::vector<SceneTexel> wrapScene(int hColumn, int hRow, int column, int row, int decoyColumn = -1, int decoyRow = -1) {
    std::vector<SceneTexel> t = {{Height, hColumn, hRow, 7},      {Environment, column, row, 0x00ABCDEFu},
                                 {Stripes, 0, 5, 0xFFFFFFFFu},    {Stripes, 511, 5, 0xFFFFFFFFu},
                                 {Stripes, 40, 0, 0xFFFFFFFFu},   {Stripes, 40, 511, 0xFFFFFFFFu},
                                 {Stripes, 0, 0, 0xFFFFFFFFu}};
    if (decoyColumn >= 0) t.push_back({Height, decoyColumn, decoyRow, 3});
    return t;
}

// The slopes around column 50, row 60, in the heights that give them: dh from
// the left byte (positive) or the right one, dv from the one above or below.
std::vector<SceneTexel> slopeAt50_60(int dh, int dv, std::vector<SceneTexel> more) {
    if (dh > 0) more.push_back({Height, 49, 60, uint32_t(dh)});
    if (dh < 0) more.push_back({Height, 51, 60, uint32_t(-dh)});
    if (dv > 0) more.push_back({Height, 50, 59, uint32_t(dv)});
    if (dv < 0) more.push_back({Height, 50, 61, uint32_t(-dv)});
    // Under the black: a texel that shows if the texture were read.
    more.push_back({Stripes, 50, 60, 0x00FF00FFu});
    // The face behind, drawn first: light at row 100, column 100 (read alike
    // in either order), texture at column 300, row 300.
    more.push_back({Environment, 100, 100, 0x00FFFFFFu});
    return more;
}
// A far face drawn first, then the near face over it with the light shifted
// outside the map or onto its last row or column.
std::vector<SceneFace> overFarFace(int ex, int ey) { return {face(100, 100, 300, 300, 2000), face(ex, ey, 50, 60)}; }

// Map-coordinate edge steps: corners a (100, 100), b (140, 100) and c
// (100, 110), ex or u 100 at a and b and 200 at c. The left edge a-c steps
// by 100 x 255 / 10 = 2550 a row; on row 109, nine rows down, the value is
// (25600 + 9 x 2550) / 256 = 189.6, integer part 189 (190 at a scale of 256).
// The edge b-c reaches the same value on that row, so the span is even.
std::vector<SceneFace> steppedFace(int ex0, int ex1, int ey, int u0, int u1, int v) {
    return {SceneFace{{100, 100, 1000, ex0, ey, u0, v}, {140, 100, 1000, ex0, ey, u0, v}, {100, 110, 1000, ex1, ey, u1, v}}};
}

// Corners a (100, 100), b (140, 100), c (100, 104), the coordinate k 100 at
// a and c and 140 at b, the other coordinates as given. Row 100 runs from
// column 100 to 139 with k stepping (35840 - 25600) / 40 = 256 a pixel, so
// pixel x has k = x. On row 101 the edge b-c has come down one row (x by
// -40 x 256 / 4 to 130; k to 140 x 256 - 2550 in the map-coordinate modes,
// - 2560 in mode 6), and the span of width 30 again steps k by 256 (rounded
// from 256.33, or truncated): pixel x has k = x for columns 100 to 129.
// Row 100 is ten groups of four, row 101 seven and two pixels after them.
enum class Varying { Ex, Ey, U };
std::vector<SceneFace> rampFace(Varying k, int ex, int ey, int u, int v) {
    auto corner = [&](int x, int y, int value) {
        return SceneCorner{x, y, 1000, k == Varying::Ex ? value : ex, k == Varying::Ey ? value : ey,
                           k == Varying::U ? value : u, v};
    };
    return {SceneFace{corner(100, 100, 100), corner(140, 100, 140), corner(100, 104, 100)}};
}
// The probes of every pixel of rows 100 and 101, each showing its own
// column in its blue byte, the other bytes 0.
std::vector<Probe> columnsShowThemselves() {
    std::vector<Probe> p;
    for (int x = 100; x < 140; ++x) p.push_back({x, 100, uint32_t(x), Depth1000});
    for (int x = 100; x < 130; ++x) p.push_back({x, 101, uint32_t(x), Depth1000});
    return p;
}
// In column (alongRow) or row c from 100 to 139, at the other coordinate
// `at`, a texel of blue c + plus and no other byte: plus 1 times white gives
// blue c.
std::vector<SceneTexel> rampTexels(SceneMap map, bool alongRow, int at, int plus, std::vector<SceneTexel> more) {
    for (int c = 100; c < 140; ++c) {
        const uint32_t blue = uint32_t(c + plus);
        more.push_back(alongRow ? SceneTexel{map, c, at, blue} : SceneTexel{map, at, c, blue});
    }
    return more;
}

class ModePixels : public ModeScene {
protected:
    static void check(std::span<const Case> cases) {
        for (const Case& c : cases) {
            drawScene(c.mode, c.faces, c.texels);
            for (const Probe& p : c.probes) {
                const std::string at = std::string(c.what) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
                EXPECT_EQ(pixel(p.x, p.y), p.pixel) << at << std::hex << ": pixel 0x" << pixel(p.x, p.y);
                EXPECT_EQ(depth(p.x, p.y), p.depth) << at << ": depth";
            }
        }
    }
};

using FLAVOURED(ModePixels) = ModePixels;

TEST_F(FLAVOURED(ModePixels), EachMapIsReadWhereItsCoordinatesPointAndTheBytesMultiply) {
    const Case cases[] = {
        // Addressing. Flat heights: mode 4 shows the light at row EX 100,
        // column EY 300 as stored.
        {"mode 4: light at row EX, column EY", 4, AddressedTexels, {face(100, 300, 37, 401)}, firstAndLast(0x10204080u)},
        // 0x80FF40F0 x 0x40806010 byte by byte, (t x e) >> 8:
        // 0x80 x 0x40 = 8192 -> 0x20; 0xFF x 0x80 = 32640 -> 0x7F (127.5 drops
        // its half); 0x40 x 0x60 = 6144 -> 0x18; 0xF0 x 0x10 = 3840 -> 0x0F.
        {"mode 7: texel at column u, row v times light at column EX, row EY", 7, AddressedTexels, {face(100, 300, 37, 401)},
         firstAndLast(0x207F180Fu)},
        // 0x10204080 x 0x80FF40F0: 0x10 x 0x80 = 2048 -> 0x08; 0x20 x 0xFF =
        // 8160 -> 0x1F; 0x40 x 0x40 = 4096 -> 0x10; 0x80 x 0xF0 = 30720 -> 0x78.
        {"mode 8: light at row EX, column EY times texel at column u, row v", 8, AddressedTexels, {face(100, 300, 37, 401)},
         firstAndLast(0x081F1078u)},
        // Shading texel at column EX, row EY: red 200, green 100, blue 50, on
        // the texel's red 0xFF, green 0x40, blue 0xF0: red 51000 >> 8 = 199,
        // green 6400 >> 8 = 25, blue 12000 >> 8 = 46; top byte 0.
        {"mode 6: each texel channel times the same channel of the corner colour", 6, AddressedTexels,
         {face(100, 300, 37, 401)}, firstAndLast(0x00C7192Eu)},

        // White and red texels under red 200, green 100, blue 50 (alpha 0xFF
        // in both): 199, 99, 49 and 199, 0, 0; the alpha bytes give 254.
        {"mode 7: white and red texels under coloured light", 7,
         {{Environment, 100, 300, 0xFFC86432u}, {Stripes, 37, 401, 0xFFFFFFFFu}, {Stripes, 38, 401, 0xFFFF0000u}},
         {face(100, 300, 37, 401), evenFace(200, 100, 20, 10, 1000, 100, 300, 38, 401)},
         {{100, 100, 0xFEC76331u, Depth1000}, {200, 100, 0xFEC70000u, Depth1000}}},
        {"mode 8: white and red texels under coloured light", 8,
         {{Environment, 300, 100, 0xFFC86432u}, {Stripes, 37, 401, 0xFFFFFFFFu}, {Stripes, 38, 401, 0xFFFF0000u}},
         {face(100, 300, 37, 401), evenFace(200, 100, 20, 10, 1000, 100, 300, 38, 401)},
         {{100, 100, 0xFEC76331u, Depth1000}, {200, 100, 0xFEC70000u, Depth1000}}},
        {"mode 6: white and red texels under corner colour red 200, green 100, blue 50", 6,
         {{Shading, 100, 300, 0x00C86432u}, {Stripes, 37, 401, 0xFFFFFFFFu}, {Stripes, 38, 401, 0xFFFF0000u}},
         {face(100, 300, 37, 401), evenFace(200, 100, 20, 10, 1000, 100, 300, 38, 401)},
         {{100, 100, 0x00C76331u, Depth1000}, {200, 100, 0x00C70000u, Depth1000}}},
    };
    check(cases);
}

// Every pixel of a group of four, and of the pixels after the last group,
// takes its own coordinates' texel, in its own place.
TEST_F(FLAVOURED(ModePixels), EveryPixelOfASpanTakesItsOwnTexel) {
    const Case cases[] = {
        // Mode 4: ex is the light row, EY 300 the column, or ey the column
        // and EX 300 the row; light bytes as stored.
        {"mode 4: ex across the span", 4, rampTexels(Environment, false, 300, 0, {}),
         rampFace(Varying::Ex, 0, 300, 50, 50), columnsShowThemselves()},
        {"mode 4: ey across the span", 4, rampTexels(Environment, true, 300, 0, {}),
         rampFace(Varying::Ey, 300, 0, 50, 50), columnsShowThemselves()},
        // Mode 6: u is the texture column; the corner colour is white.
        {"mode 6: u across the span", 6, rampTexels(Stripes, true, 50, 1, {{Shading, 100, 300, 0xFFFFFFFFu}}),
         rampFace(Varying::U, 100, 300, 0, 50), columnsShowThemselves()},
        {"mode 7: u across the span", 7, rampTexels(Stripes, true, 50, 1, {{Environment, 100, 300, 0xFFFFFFFFu}}),
         rampFace(Varying::U, 100, 300, 0, 50), columnsShowThemselves()},
        // Mode 7: ex is the light column (EY 300 the row), under a white texel.
        {"mode 7: ex across the span", 7, rampTexels(Environment, true, 300, 1, {{Stripes, 50, 50, 0xFFFFFFFFu}}),
         rampFace(Varying::Ex, 0, 300, 50, 50), columnsShowThemselves()},
        // Mode 8: u for the flat heights and the texture; white light at row
        // EX 100, column EY 300.
        {"mode 8: u across the span", 8, rampTexels(Stripes, true, 50, 1, {{Environment, 300, 100, 0xFFFFFFFFu}}),
         rampFace(Varying::U, 100, 300, 0, 50), columnsShowThemselves()},
        // Mode 8: ey is the light column (EX 300 the row), over a white texel.
        {"mode 8: ey across the span", 8, rampTexels(Environment, true, 300, 1, {{Stripes, 50, 50, 0xFFFFFFFFu}}),
         rampFace(Varying::Ey, 300, 0, 50, 50), columnsShowThemselves()},
    };
    check(cases);
}

TEST_F(FLAVOURED(ModePixels), BumpShiftOfTheLightAndTheWholeIndexWrapOfItsNeighbours) {
    const Case cases[] = {
        // The light-shift example: row 260, column 220, as stored in mode 4;
        // times a white texel in mode 8, each byte one less.
        {"mode 4: slope example reads row 260, column 220", 4, ExampleSlope, {face(300, 200, 10, 20)},
         firstAndLast(0x12345678u)},
        {"mode 8: slope example reads row 260, column 220", 8, ExampleSlope, {face(300, 200, 10, 20)},
         firstAndLast(0x11335577u)},

        // Neighbour wrap over the whole index, EX = EY = 100: a step of 7 on
        // the left or above moves the light +7, on the right or below -7.
        {"mode 4: left of column 0 is the last byte of the row before", 4, wrapScene(511, 4, 107, 100, 511, 5),
         {face(100, 100, 0, 5)}, firstAndLast(0x00ABCDEFu)},
        {"mode 4: right of column 511 is the first byte of the next row", 4, wrapScene(0, 6, 93, 100, 0, 5),
         {face(100, 100, 511, 5)}, firstAndLast(0x00ABCDEFu)},
        {"mode 4: above row 0 is row 511", 4, wrapScene(40, 511, 100, 107), {face(100, 100, 40, 0)},
         firstAndLast(0x00ABCDEFu)},
        {"mode 4: below row 511 is row 0", 4, wrapScene(40, 0, 100, 93), {face(100, 100, 40, 511)},
         firstAndLast(0x00ABCDEFu)},
        {"mode 4: left of index 0 is the last byte of the map", 4, wrapScene(511, 511, 107, 100, 511, 0),
         {face(100, 100, 0, 0)}, firstAndLast(0x00ABCDEFu)},
        // Times the white texel at (u, v): 0xAB, 0xCD, 0xEF each one less.
        {"mode 8: left of column 0 is the last byte of the row before", 8, wrapScene(511, 4, 107, 100, 511, 5),
         {face(100, 100, 0, 5)}, firstAndLast(0x00AACCEEu)},
        {"mode 8: right of column 511 is the first byte of the next row", 8, wrapScene(0, 6, 93, 100, 0, 5),
         {face(100, 100, 511, 5)}, firstAndLast(0x00AACCEEu)},
    };
    check(cases);
}

TEST_F(FLAVOURED(ModePixels), OutsideTheLightMapBlackWithItsDepthWrittenAndTheTextureUnread) {
    const Case cases[] = {
        // Outside the light map: black over the far face, the depth written.
        // Inside: rows and columns 0 and 511 are read.
        {"mode 4: column EY 507 + 5 = 512 is black", 4, slopeAt50_60(5, 0, {}), overFarFace(100, 507), firstAndLast(0)},
        {"mode 4: column EY 0 - 1 = -1 is black", 4, slopeAt50_60(-1, 0, {}), overFarFace(100, 0), firstAndLast(0)},
        {"mode 4: row EX 3 - 4 = -1 is black", 4, slopeAt50_60(0, -4, {}), overFarFace(3, 100), firstAndLast(0)},
        {"mode 4: row EX 510 + 2 = 512 is black", 4, slopeAt50_60(0, 2, {}), overFarFace(510, 100), firstAndLast(0)},
        {"mode 4: column EY 506 + 5 = 511 is read", 4, slopeAt50_60(5, 0, {{Environment, 511, 100, 0x00123456u}}),
         overFarFace(100, 506), firstAndLast(0x00123456u)},
        {"mode 4: row EX 4 - 4 = 0 is read", 4, slopeAt50_60(0, -4, {{Environment, 100, 0, 0x00654321u}}),
         overFarFace(4, 100), firstAndLast(0x00654321u)},
        {"mode 8: column EY 507 + 5 = 512 is black, the texel unread", 8, slopeAt50_60(5, 0, {}),
         overFarFace(100, 507), firstAndLast(0)},
        {"mode 8: row EX 3 - 4 = -1 is black, the texel unread", 8, slopeAt50_60(0, -4, {}), overFarFace(3, 100),
         firstAndLast(0)},
        // 0x00123456 x the texel 0x00FF00FF: red 0x12 x 0xFF = 4590 -> 0x11,
        // green 0x34 x 0 = 0, blue 0x56 x 0xFF = 21930 -> 0x55.
        {"mode 8: column EY 506 + 5 = 511 is read", 8, slopeAt50_60(5, 0, {{Environment, 511, 100, 0x00123456u}}),
         overFarFace(100, 506), firstAndLast(0x00110055u)},
    };
    check(cases);
}

TEST_F(FLAVOURED(ModePixels), MapCoordinatesStepDownTheEdgesByThe255Scale) {
    const Case cases[] = {
        // The 255 scale on row 109: integer part 189. Mode 4: ex is the light
        // row (EY 300 the column).
        {"mode 4: ex steps by the 255 scale", 4,
         {{Environment, 300, 189, 0x00C0FFEEu}, {Environment, 300, 190, 0x00BADBADu}},
         steppedFace(100, 200, 300, 50, 50, 50), {{100, 109, 0x00C0FFEEu, Depth1000}}},
        // Mode 7: u is the texture column; white there, red at column 190.
        {"mode 7: u steps by the 255 scale", 7,
         {{Environment, 100, 300, 0xFFC86432u}, {Stripes, 189, 50, 0xFFFFFFFFu}, {Stripes, 190, 50, 0xFFFF0000u}},
         steppedFace(100, 100, 300, 100, 200, 50), {{100, 109, 0xFEC76331u, Depth1000}}},
        // Mode 8: u for both the heights (flat) and the texture.
        {"mode 8: u steps by the 255 scale", 8,
         {{Environment, 300, 100, 0xFFC86432u}, {Stripes, 189, 50, 0xFFFFFFFFu}, {Stripes, 190, 50, 0xFFFF0000u}},
         steppedFace(100, 100, 300, 100, 200, 50), {{100, 109, 0xFEC76331u, Depth1000}}},
    };
    check(cases);
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
