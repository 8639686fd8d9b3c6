// bumpLookup on a hand-made height map: the slope shift, the whole-index wrap
// of the neighbours and the black border of the light map.
#include <cstring>
#include <vector>

#include "multilayer/bump_lookup.h"
#include "multilayer/height_slopes.h"
#include "support/flavoured_test.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

namespace {

// A flat height map and a light map whose texels name their own place.
struct BumpMaps {
    std::vector<uint8_t> heights = std::vector<uint8_t>(MapTexels, 0);
    std::vector<uint32_t> light = std::vector<uint32_t>(MapTexels);
    BumpMaps() {
        for (int i = 0; i < MapTexels; ++i) light[i] = 0x80000000u | uint32_t(i);
    }
    uint8_t& height(int column, int row) { return heights[row * MapSize + column]; }
    static uint32_t texel(int column, int row) { return 0x80000000u | uint32_t(row * MapSize + column); }
};

int32_t fix(int value) { return value * 256; }

// The light index of one pixel through the forms the spans use, from the
// height-slope table of the heights: one pixel at a time, and four at once
// with the pixel in each lane in turn beside unrelated neighbours (every lane
// wanted); they must agree.
int32_t blockIndex(int32_t u, int32_t v, int32_t ex, int32_t ey, const uint8_t* heights) {
    std::vector<uint32_t> slopes(MapTexels);
    deriveHeightSlopes(heights, slopes.data());
    const int32_t first = slopeLightIndex(u, v, ex, ey, slopes.data());
    for (int k = 0; k < 4; ++k) {
        alignas(16) int32_t lanes[4][4];
        for (int j = 0; j < 4; ++j) {
            const int32_t other = (j + 1) * 5000;
            lanes[0][j] = j == k ? u : other, lanes[1][j] = j == k ? v : other;
            lanes[2][j] = j == k ? ex : other, lanes[3][j] = j == k ? ey : other;
        }
        const BumpLanes b = bumpLightIndices(_mm_load_si128(reinterpret_cast<const __m128i*>(lanes[0])),
                                             _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[1])),
                                             _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[2])),
                                             _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[3])),
                                             _mm_set1_epi32(-1), slopes.data());
        alignas(16) int32_t index[4], inside[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), b.index);
        _mm_store_si128(reinterpret_cast<__m128i*>(inside), b.inside);
        EXPECT_EQ(inside[k] ? index[k] : OutsideLightMap, first) << "lane " << k;
        if (!inside[k]) {
            EXPECT_EQ(index[k], 0) << "lane " << k << ": an outside lane reads texel 0";
        }
    }
    return first;
}

uint32_t lookup(BumpMaps& maps, int U, int V, int EX, int EY) {
    // A fraction on every coordinate: only the integer parts count.
    const int32_t u = fix(U) + 200, v = fix(V) + 17, ex = fix(EX) + 255, ey = fix(EY) + 1;
    const int32_t one = bumpLightIndex<false>(u, v, ex, ey, maps.heights.data());
    const int32_t four = bumpLightIndex<true>(u, v, ex, ey, maps.heights.data());
    EXPECT_EQ(one, four) << "one-by-one and four-lane neighbour indices disagree";
    EXPECT_EQ(one, blockIndex(u, v, ex, ey, maps.heights.data())) << "the slope-table forms disagree";
    return bumpLookup(u, v, ex, ey, maps.light.data(), maps.heights.data());
}

}  // namespace

TEST(FLAVOURED(BumpLookup), SlopeShiftsColumnByHorizontalAndRowByVerticalSlope) {
    BumpMaps maps;
    maps.height(9, 20) = 120;   // left
    maps.height(11, 20) = 100;  // right
    maps.height(10, 19) = 90;   // above
    maps.height(10, 21) = 130;  // below
    maps.height(10, 20) = 255;  // the pixel's own byte is not read
    // dh = 20, dv = -40: EX = 300 is the row, EY = 200 the column.
    EXPECT_EQ(lookup(maps, 10, 20, 300, 200), BumpMaps::texel(220, 260));
}

TEST(FLAVOURED(BumpLookup), FlatStretchReadsRowExColumnEy) {
    BumpMaps maps;
    EXPECT_EQ(lookup(maps, 300, 300, 17, 400), BumpMaps::texel(400, 17));
}

TEST(FLAVOURED(BumpLookup), NeighboursWrapOverTheWholeIndex) {
    struct Case {
        const char* what;
        int U, V;             // the pixel
        int hColumn, hRow;    // the neighbour that carries height 7
        int column, row;      // where the light is then read (EX = EY = 100)
    };
    const Case cases[] = {
        {"left of column 0 is the last byte of the row before", 0, 5, 511, 4, 107, 100},
        {"right of column 511 is the first byte of the next row", 511, 5, 0, 6, 93, 100},
        {"above row 0 is row 511", 40, 0, 40, 511, 100, 107},
        {"below row 511 is row 0", 40, 511, 40, 0, 100, 93},
        {"left of index 0 is the last byte of the map", 0, 0, 511, 511, 107, 100},
        {"right of the last byte is index 0", 511, 511, 0, 0, 93, 100},
    };
    for (const Case& c : cases) {
        BumpMaps maps;
        maps.height(c.hColumn, c.hRow) = 7;
        EXPECT_EQ(lookup(maps, c.U, c.V, 100, 100), BumpMaps::texel(c.column, c.row)) << c.what;
    }
}

TEST(FLAVOURED(BumpLookup), BlackOutsideRowsAndColumnsZeroTo511) {
    struct Case {
        int EX, EY, dh, dv;  // dh from left minus right, dv from above minus below
        bool inside;
    };
    const Case cases[] = {
        {100, 0, 0, 0, true},     {100, 0, -1, 0, false},   // column 0 / -1
        {100, 511, 0, 0, true},   {100, 500, 12, 0, false}, // column 511 / 512
        {0, 100, 0, 0, true},     {5, 100, 0, -6, false},   // row 0 / -1
        {511, 100, 0, 0, true},   {300, 100, 0, 212, false},// row 511 / 512
        {400, 200, 255, -255, true},
    };
    for (const Case& c : cases) {
        BumpMaps maps;
        // Slopes around the pixel (50, 60).
        maps.height(49, 60) = uint8_t(c.dh > 0 ? c.dh : 0);
        maps.height(51, 60) = uint8_t(c.dh < 0 ? -c.dh : 0);
        maps.height(50, 59) = uint8_t(c.dv > 0 ? c.dv : 0);
        maps.height(50, 61) = uint8_t(c.dv < 0 ? -c.dv : 0);
        const uint32_t got = lookup(maps, 50, 60, c.EX, c.EY);
        const uint32_t want = c.inside ? BumpMaps::texel(c.EY + c.dh, c.EX + c.dv) : 0u;
        EXPECT_EQ(got, want) << "EX " << c.EX << " EY " << c.EY << " dh " << c.dh << " dv " << c.dv;
    }
}

TEST(FLAVOURED(BumpLookup), NegativeCoordinatesNeverLeaveTheMaps) {
    BumpMaps maps;
    // A negative light coordinate is huge as unsigned: black, whatever the slope.
    maps.height(511, 511) = 255;  // left neighbour of the wrapped pixel index 0
    EXPECT_EQ(bumpLookup(-1, 0, 100 * 256, -256, maps.light.data(), maps.heights.data()), 0u);
    EXPECT_EQ(bumpLookup(-1, 0, -1, 100 * 256, maps.light.data(), maps.heights.data()), 0u);
    // A negative texture coordinate wraps the height index inside the map.
    const int32_t index = bumpLightIndex<false>(INT32_MIN, -1, 10 * 256, 10 * 256, maps.heights.data());
    EXPECT_EQ(blockIndex(INT32_MIN, -1, 10 * 256, 10 * 256, maps.heights.data()), index);
    EXPECT_EQ(blockIndex(-1, 0, 100 * 256, -256, maps.heights.data()), OutsideLightMap);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, MapTexels);
}
