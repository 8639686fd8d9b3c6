#pragma once
// Where a rasterizer puts its pixels: the two surfaces, and the rows of them
// that the calling worker draws (all rows on one thread).
#include <cstdint>

#include "core/placed_array.h"
#include "core/row_chunk.h"
#include "core/surface_layout.h"

namespace vedrik {

// The surfaces are held as whole arrays (PlacedArray), not as pointers to
// their first elements, for the addressing that gives the per-pixel loops.
struct RasterTarget {
    PlacedArray<uint32_t, FramePixels> frame;  // 1200 x 675 colours, row 0 first
    PlacedArray<uint32_t, FramePixels> depth;  // same indexing; the mode's depth format
    RowChunk rows;
};

}  // namespace vedrik
