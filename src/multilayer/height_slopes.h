#pragma once
// The slopes of the height map at every texel, the two differences the bump
// lookup takes, as a table worked out once from the map: a bump-mapped pixel
// then reads one 32-bit entry instead of four height bytes.
#include <cstdint>

#include "core/surface_layout.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// The entry of texel i: the horizontal slope dh = H[left] - H[right] in the
// low 16 bits and the vertical slope dv = H[above] - H[below] in the high 16
// bits, each a signed 16-bit value (-255 to 255), the neighbours i - 1,
// i + 1, i - 512 and i + 512 wrapped over the whole map.
inline uint32_t heightSlope(const uint8_t* height, uint32_t i) {
    const int32_t dh = int32_t(height[(i - 1) & MapIndexMask]) - int32_t(height[(i + 1) & MapIndexMask]);
    const int32_t dv = int32_t(height[(i - MapSize) & MapIndexMask]) - int32_t(height[(i + MapSize) & MapIndexMask]);
    return uint32_t(uint16_t(dh)) | uint32_t(uint16_t(dv)) << 16;
}

// The horizontal and vertical slope of an entry.
inline int32_t slopeAcross(uint32_t entry) { return int16_t(uint16_t(entry)); }
inline int32_t slopeDown(uint32_t entry) { return int16_t(uint16_t(entry >> 16)); }

// The whole table of a height map: MapTexels entries.
void deriveHeightSlopes(const uint8_t* height, uint32_t* slopes);

// The engine's table (engine.derived.heightSlopes) worked out again from its
// height map when the maps' version is not the one the table was worked out
// from, or is UnnumberedMaps (maps whose contents nobody numbered). Run on one
// thread before a frame that reads the table; every write to the maps gives
// them a new version (lighting/maps_changed.h), so a table whose version
// matches was worked out from the height map as it stands.
void refreshHeightSlopes();

}  // namespace vedrik::VEDRIK_FLAVOUR
