#pragma once
// Where a rasterizer puts its pixels: the two surfaces, and the rows of them
// that the calling worker draws (all rows on one thread).
#include <cstdint>

#include "core/row_bands.h"

namespace vedrik {

struct RasterTarget {
    uint32_t* frame;  // 1200 x 675 colours, row 0 first
    uint32_t* depth;  // same indexing; the mode's depth format
    RowBands rows;
};

}  // namespace vedrik
