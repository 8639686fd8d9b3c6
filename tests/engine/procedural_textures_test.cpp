// The stripe texture and the smoothed-noise height map.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/engine_state.h"
#include "core/rng16.h"
#include "lighting/procedural_textures.h"
#include "support/flavoured_test.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

TEST(FLAVOURED(StripeTexture), SixteenWideWhiteAndRedColumnsInEveryRow) {
    buildStripeTexture();
    struct Case {
        int column;
        uint32_t want;
    };
    // The columns sit on both sides of stripe edges: 495 is 15 * 32 + 15, the last white column of
    // its period, and 496 starts the red. The whole word is compared, so red must have a top byte
    // of 0 and white 0xFF.
    const Case cases[] = {{0, 0xFFFFFFFFu},   {15, 0xFFFFFFFFu},  {16, 0x00FF0000u}, {31, 0x00FF0000u},
                          {32, 0xFFFFFFFFu},  {495, 0xFFFFFFFFu}, {496, 0x00FF0000u}, {511, 0x00FF0000u}};
    for (int row = 0; row < MapSize; ++row) {
        for (const Case& c : cases) ASSERT_EQ(engine.maps.stripes[row * MapSize + c.column], c.want) << c.column << ", " << row;
    }
}

TEST(FLAVOURED(HeightMap), NoiseThenFourSmoothingPasses) {
    // The expected bytes hold only for this starting state, so it is set before the noise is
    // drawn.
    engine.rng.state = 0;
    fillHeightNoise();
    const uint8_t noise[8] = {18, 52, 88, 124, 129, 161, 229, 46};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(engine.maps.height[i], noise[i]) << i;

    smoothHeightMap();
    // Row 256 lies inside the map, row 0 on its border.
    const uint8_t row256[8] = {146, 131, 122, 122, 123, 125, 124, 120};
    const uint8_t row0[8] = {105, 112, 116, 111, 106, 103, 100, 98};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(engine.maps.height[256 * MapSize + c], row256[c]) << "row 256, column " << c;
        EXPECT_EQ(engine.maps.height[c], row0[c]) << "row 0, column " << c;
    }
    // The extremes cover the whole map; the noise's first eight bytes alone ran from 18 to 229.
    EXPECT_EQ(*std::min_element(engine.maps.height, engine.maps.height + MapTexels), 83);
    EXPECT_EQ(*std::max_element(engine.maps.height, engine.maps.height + MapTexels), 161);
}

TEST(FLAVOURED(HeightMap), BuildFromStateZeroIsTheSameEveryTime) {
    engine.rng.state = 0;
    buildHeightMap();
    // Copied out because the second build overwrites the same map.
    std::vector<uint8_t> first(engine.maps.height, engine.maps.height + MapTexels);
    // Seeded again so that both builds start from the same state; buildHeightMap must then equal
    // the two steps run by hand.
    engine.rng.state = 0;
    fillHeightNoise();
    smoothHeightMap();
    EXPECT_EQ(std::memcmp(first.data(), engine.maps.height, MapTexels), 0);
}
