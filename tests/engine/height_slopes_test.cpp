// The height-slope table the bump modes read: its entries, worked out by hand
// from a few height bytes, across the map's edges; and the engine's table
// following the height map from one frame to the next.
#include <vector>

#include "core/engine_state.h"
#include "lighting/maps_changed.h"
#include "multilayer/height_slopes.h"
#include "multilayer/modulate.h"
#include "support/mode_scene.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

uint32_t entry(int dh, int dv) { return uint32_t(uint16_t(dh)) | uint32_t(uint16_t(dv)) << 16; }

TEST(FLAVOURED(HeightSlopes), EachEntryHoldsBothSlopesWithTheWholeIndexWrap) {
    std::vector<uint8_t> h(MapTexels, 0);
    auto at = [&](int column, int row) -> uint8_t& { return h[size_t(row * MapSize + column)]; };
    // Around (10, 20): left 120, right 100, above 90, below 130.
    at(9, 20) = 120, at(11, 20) = 100, at(10, 19) = 90, at(10, 21) = 130, at(10, 20) = 255;
    // Column 0 of row 5: its left neighbour is the last byte of row 4.
    at(511, 4) = 7;
    // Row 0, column 40: the byte above lies in row 511; row 511's below in row 0.
    at(40, 511) = 200, at(41, 0) = 255;
    std::vector<uint32_t> slopes(MapTexels);
    deriveHeightSlopes(h.data(), slopes.data());
    EXPECT_EQ(slopes[20 * MapSize + 10], entry(20, -40));
    EXPECT_EQ(slopes[5 * MapSize + 0], entry(7, 0));
    EXPECT_EQ(slopes[0 * MapSize + 40], entry(-255, 200));  // right is (41, 0)
    EXPECT_EQ(slopes[511 * MapSize + 41], entry(200, -255));  // left is (40, 511), below (41, 0)
    EXPECT_EQ(slopes[511 * MapSize + 511], entry(0, 0));
    EXPECT_EQ(slopes[4 * MapSize + 510], entry(-7, 0));  // its right neighbour is (511, 4)
    EXPECT_EQ(slopeAcross(entry(-255, 255)), -255);
    EXPECT_EQ(slopeDown(entry(-255, 255)), 255);
}

using FLAVOURED(HeightSlopesFrames) = ModeScene;

// A face whose every pixel takes its height-map neighbours at (37, 401) and
// its light at EX 100, EY 300: the light shifts by the bytes around it, and
// after the height map changes the next frame shifts by the new bytes.
TEST_F(FLAVOURED(HeightSlopesFrames), TheNextFrameReadsTheChangedHeightMap) {
    const SceneFace faces[] = {evenFace(100, 100, 40, 4, 1000, 100, 300, 37, 401)};
    const std::vector<SceneTexel> texels = {
        {SceneMap::Height, 36, 401, 5},                 // left: dh 5, column 305
        {SceneMap::Environment, 305, 100, 0x00A0B0C0u}, // row 100, column 305
        {SceneMap::Environment, 300, 107, 0x00102030u}, // row 107, column 300
        {SceneMap::Stripes, 37, 401, 0xFFFFFFFFu},
    };
    for (const int mode : {4, 8}) {
        drawScene(mode, faces, texels);
        const uint32_t before = mode == 4 ? 0x00A0B0C0u : modulate(0x00A0B0C0u, 0xFFFFFFFFu);
        EXPECT_EQ(pixel(110, 101), before) << "mode " << mode;
        // Now the byte above instead: dv 7, row 107.
        engine.maps.height[401 * MapSize + 36] = 0;
        engine.maps.height[400 * MapSize + 37] = 7;
        markMapsChanged();
        renderFrame();
        const uint32_t after = mode == 4 ? 0x00102030u : modulate(0x00102030u, 0xFFFFFFFFu);
        EXPECT_EQ(pixel(110, 101), after) << "mode " << mode;
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
