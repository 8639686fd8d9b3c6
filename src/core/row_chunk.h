#pragma once
// Which rows of the frame one call of a drawing routine draws. On one thread
// (the default) every row, off-frame ones included, so ownership skips
// nothing and the span routines alone reject off-frame rows. With several
// workers the frame's rows are cut into chunks (pipeline/chunk_layout.h),
// each drawn by whichever worker takes it; a call draws the rows first ..
// end - 1 of its chunk, and every row of the frame lies in exactly one
// chunk. Each face is drawn into a chunk with the values it has there on one
// thread, in face order, so each pixel sees the same faces in the same order.
#include <cstdint>

#include "core/surface_layout.h"
#include "core/worker_pool.h"

namespace vedrik {

struct RowChunk {
    // Rows first .. end - 1, inside the frame; when `whole`, every row.
    int32_t first = 0;
    int32_t end = FrameHeight;
    bool whole = true;

    static constexpr RowChunk rows(int32_t first, int32_t end) { return RowChunk{first, end, false}; }

    // One thread: all rows, and no row is another's.
    bool single() const { return whole; }

    bool owns(int32_t y) const { return whole || (y >= first && y < end); }

    // Whether any of rows top .. bottom - 1 is this chunk's.
    bool anyRowIn(int32_t top, int32_t bottom) const {
        if (whole) return true;
        return (top > first ? top : first) < (bottom < end ? bottom : end);
    }
};

}  // namespace vedrik
